# testing: filled in as the pc_testing library grows.
