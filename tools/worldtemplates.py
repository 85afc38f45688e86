def write_all(root, layout, world, height_at):
    pass
