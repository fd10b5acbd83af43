# core: filled in as the pc_core library grows.
