// The shared test headers are compiled with this file.
