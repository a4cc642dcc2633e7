// replaced as the controls arrive
