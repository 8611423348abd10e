// Process facts and services: working directory, the executable's path, environment lookup, the
// resident memory and the heap in use.
#pragma once

#include <cstdint>
#include <string>

namespace win {

bool SetCurrentDirectory(const std::string& path);
std::string GetCurrentDirectory();
// Absolute path of the running executable; empty when unknown.
std::string GetModuleFileName();
// Directory part of GetModuleFileName, without a trailing separator.
std::string GetModuleDirectory();
// The environment variable's value, or empty.
std::string GetEnvironmentVariable(const std::string& name);
// Bytes of this process's memory resident in RAM; 0 where it cannot be read.
uint64_t ResidentBytes();
// Bytes the C heap has handed out and not had back (whatever the allocator keeps for later is not
// counted); 0 where it cannot be read.
uint64_t HeapBytesInUse();

} // namespace win
