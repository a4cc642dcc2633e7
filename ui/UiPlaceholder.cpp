// replaced as the window arrives
