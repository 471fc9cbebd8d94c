// Until the media files are built.
