// The source of the shared precompiled header (cmake/Precompilado.cmake); it holds no code.
