// placeholder: the puzzle scene is assembled here
