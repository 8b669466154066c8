#pragma once
// The check that a workbook reached its file whole. libxlsxwriter writes each sheet's rows into a
// scratch file of the temporary folder and assembles every part of the workbook in scratch files
// before it compresses them, but it does not look at the result of those writes: on a full disk
// or temporary folder a sheet loses its end or some rows, and the library still reports success.
// So the export reads the workbook back before it replaces anything: every part decompresses with
// its checksum intact, every XML part ends with a closing tag, and every sheet holds its rows,
// numbered 1, 2, 3 … to the last one expected, and its closing tag.
#include <cstdint>
#include <string>
#include <vector>

namespace qrb {

// `sheetRows`: the rows (header included) of sheet 1, 2, … . False with what is wrong in `problem`.
bool CheckWrittenWorkbook(const std::string& path, const std::vector<uint64_t>& sheetRows, std::string* problem);

}  // namespace qrb
