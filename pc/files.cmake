# files: filled in as the pc_files library grows.
