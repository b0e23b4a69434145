// The host of a precompiled header: the build compiles the header beside
// this file and lends it to every target with the same options.
