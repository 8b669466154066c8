#pragma once
#include <span>
#include <string>

#include "model/LinkedRecording.h"
#include "model/Recording.h"

namespace qrb::fuzz {

// Loads the file and exercises every read a view, an export or the command line may do on it.
LoadResult LoadAndExercise(const std::string& path);

// Links the files (only read) and, when they link, exercises the joined recording: lookups,
// decoding, the table's rows, the summary of a short history, and segment exports of the joined
// span and across the first boundary (written beside the first file and removed).
LinkResult LinkAndExercise(std::span<const std::string> paths);

// Links the file with partners of the same recorder made from it: a copy (the two spans overlap
// wholly), and the segment export of its later half (it supplies that half, the file the rest).
// The partners are written beside the file and removed.
void LinkWithPartnersAndExercise(const std::string& path);

}  // namespace qrb::fuzz
