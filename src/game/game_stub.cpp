// Until input and movement are built.
