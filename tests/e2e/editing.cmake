# End-to-end tests in tmux (editing).
