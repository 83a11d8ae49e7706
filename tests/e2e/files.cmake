# End-to-end tests in tmux (files).
