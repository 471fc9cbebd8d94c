// Until the renderer is built.
