# End-to-end tests in tmux (shell).
