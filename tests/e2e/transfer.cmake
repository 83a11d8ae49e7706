# End-to-end tests in tmux (transfer).
