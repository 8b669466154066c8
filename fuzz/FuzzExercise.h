#pragma once
#include <string>

#include "model/Recording.h"

namespace qrb::fuzz {

// Loads the file and exercises every read a view, an export or the command line may do on it.
LoadResult LoadAndExercise(const std::string& path);

}  // namespace qrb::fuzz
