# terminal: filled in as the pc_terminal library grows.
