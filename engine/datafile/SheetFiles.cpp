/*
 * Converts between tab-separated sheet files and JSON objects that map each header to an array of
 * text cells. Reading a folder lists its files, then loads and parses each one; writing formats
 * each sheet in full before its file is replaced. Both directions check that the content survives
 * the format, for instance that no cell holds a carriage return, and report problems as
 * DataFileError.
 */
#include "engine/datafile/SheetFiles.h"

#include "engine/core/Utf8.h"
#include "engine/datafile/DataFileError.h"
#include "engine/datafile/DataFileReader.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/StorageError.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <system_error>

namespace eng {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// substr stops at the end of the text, so one shorter than the mark simply compares unequal.
bool StartsWithMark(std::string_view text) { return text.substr(0, kByteOrderMark.size()) == kByteOrderMark; }

// Yields one cell more than there are tabs, keeping empty ones: "a", tab, tab, "b" gives "a", ""
// and "b". The cells are views into the line and last only as long as its text.
std::vector<std::string_view> SplitCells(std::string_view line) {
  std::vector<std::string_view> cells;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      cells.push_back(line.substr(start));
      return cells;
    }
    cells.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

}  // namespace

// The first non-blank line gives the headers and each later non-blank line one row, stored by
// column. Errors carry line and column numbers that start at 1.
nlohmann::ordered_json SheetFiles::ParseSheet(std::string_view text, const std::string& fileName, Lines* lines) {
  Lines found;
  if (StartsWithMark(text)) text.remove_prefix(kByteOrderMark.size());
  std::vector<std::string> headers;
  std::vector<std::vector<std::string>> columns;
  int lineNumber = 0;
  size_t pos = 0;
  // The bound includes the text's size, and a last line without a line feed moves pos one past it
  // to end the loop. For "a\nb" pos goes 0, 2, 4. A final line feed leaves one empty line, which
  // is skipped.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
    // Counted before blank lines are skipped, so that the numbers in messages match the file.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Only a line with no characters is blank; one made of tabs alone still becomes a row of empty
    // cells.
    if (line.empty()) continue;
    auto cells = SplitCells(line);
    for (size_t c = 0; c < cells.size(); ++c) {
      // Checking cell by cell lets the message name the column. Splitting first is harmless, as a
      // tab byte never occurs inside a multi-byte UTF-8 sequence.
      if (!IsValidUtf8(cells[c]))
        throw DataFileError(fmt::format("{}: line {}, column {}: the text is not UTF-8", fileName, lineNumber, c + 1));
      // Only "\r\n" ends a line; a carriage return elsewhere could not be written back.
      if (cells[c].find('\r') != std::string_view::npos)
        throw DataFileError(
            fmt::format("{}: line {}, column {}: the cell holds a carriage return", fileName, lineNumber, c + 1));
    }
    if (headers.empty()) {
      // Written back, the header would begin the file and be read as its byte-order mark.
      if (StartsWithMark(cells[0]))
        throw DataFileError(fmt::format(
            "{}: line {}, column 1: the header starts with U+FEFF (a byte-order mark), which a sheet file cannot keep",
            fileName, lineNumber));
      std::map<std::string, size_t> seen;
      for (size_t c = 0; c < cells.size(); ++c) {
        std::string header(cells[c]);
        // Only a header made up entirely of whitespace is refused. Others keep their spaces, so
        // "a" and "a " are two different columns.
        if (header.find_first_not_of(" \t\v\f") == std::string::npos)
          throw DataFileError(
              fmt::format("{}: line {}, column {}: the column has no header", fileName, lineNumber, c + 1));
        // The map remembers the column where each header first appeared, for the message about a
        // repeat.
        auto [it, inserted] = seen.emplace(header, c);
        if (!inserted)
          throw DataFileError(fmt::format("{}: line {}, column {}: the header \"{}\" repeats the header of column {}",
                                          fileName, lineNumber, c + 1, header, it->second + 1));
        headers.push_back(std::move(header));
      }
      columns.resize(headers.size());
      found.header = lineNumber;
      continue;
    }
    // Empty cells past the last column (trailing tabs of a spreadsheet export) are no cells.
    while (cells.size() > headers.size() && cells.back().empty()) cells.pop_back();
    // In a sheet of three columns, "a", "b", "c" and two empty cells were trimmed to three above.
    // With "x" in the fifth cell nothing is trimmed, and the error points at column 4.
    if (cells.size() > headers.size()) {
      throw DataFileError(fmt::format("{}: line {}, column {}: the row has {} cells but the sheet has {} columns",
                                      fileName, lineNumber, headers.size() + 1, cells.size(), headers.size()));
    }
    // A short row is padded with empty texts, so that every column ends up with the same number of
    // cells.
    for (size_t c = 0; c < headers.size(); ++c)
      columns[c].emplace_back(c < cells.size() ? cells[c] : std::string_view());
    found.rows.push_back(lineNumber);
  }
  if (headers.empty()) throw DataFileError(fmt::format("{}: the sheet has no header line", fileName));
  nlohmann::ordered_json sheet = nlohmann::ordered_json::object();
  // An ordered object keeps insertion order, which preserves the left-to-right order of the
  // columns.
  for (size_t c = 0; c < headers.size(); ++c) sheet[headers[c]] = std::move(columns[c]);
  // Assigned only after the whole text has parsed, so a failure leaves the caller's value
  // untouched.
  if (lines) *lines = std::move(found);
  return sheet;
}

nlohmann::ordered_json SheetFiles::ReadSheet(const std::filesystem::path& file, Lines* lines) {
  std::string text;
  try {
    text = ToText(AtomicFile::ReadAll(file, DataFileReader::kMaxFileBytes));
  } catch (const StorageError& e) {
    throw DataFileError(e.what());
  }
  return ParseSheet(text, file.string(), lines);
}

// The whole sheet is checked while the text is built, and the first problem throws, so no partial
// text is returned.
std::string SheetFiles::FormatSheet(const nlohmann::ordered_json& sheet, const std::string& sheetName) {
  if (!sheet.is_object()) throw DataFileError(fmt::format("sheet \"{}\" is not an object of columns", sheetName));
  std::vector<std::string> headers;
  std::vector<const nlohmann::ordered_json*> columns;
  size_t rows = 0;
  auto checkText = [&](const std::string& text, const std::string& where) {
    if (text.find_first_of("\t\r\n") != std::string::npos)
      throw DataFileError(fmt::format("sheet \"{}\": {} holds a tab or a line break, which a sheet file cannot keep",
                                      sheetName, where));
  };
  for (auto it = sheet.begin(); it != sheet.end(); ++it) {
    checkText(it.key(), fmt::format("the header \"{}\"", it.key()));
    if (!it.value().is_array())
      throw DataFileError(fmt::format("sheet \"{}\": column \"{}\" is not an array of cells", sheetName, it.key()));
    // The first column sets the row count. The check after it makes indexing each column by row
    // valid in the loop below.
    if (columns.empty()) rows = it.value().size();
    if (it.value().size() != rows)
      throw DataFileError(fmt::format("sheet \"{}\": column \"{}\" has {} cells, the first column has {}", sheetName,
                                      it.key(), it.value().size(), rows));
    headers.push_back(it.key());
    columns.push_back(&it.value());
  }
  if (headers.empty()) throw DataFileError(fmt::format("sheet \"{}\" has no columns", sheetName));
  // Only the first header matters here, because it alone stands at the start of the file.
  if (StartsWithMark(headers[0]))
    throw DataFileError(
        fmt::format("sheet \"{}\": the header \"{}\" starts with U+FEFF (a byte-order mark), which a sheet file cannot "
                    "keep at its start",
                    sheetName, headers[0]));
  std::string out;
  for (size_t c = 0; c < headers.size(); ++c) {
    if (c) out += '\t';
    out += headers[c];
  }
  out += '\n';
  for (size_t r = 0; r < rows; ++r) {
    for (size_t c = 0; c < columns.size(); ++c) {
      const auto& cell = (*columns[c])[r];
      if (!cell.is_string())
        throw DataFileError(
            fmt::format("sheet \"{}\": column \"{}\", row {}: the cell is not a text", sheetName, headers[c], r + 1));
      const auto& text = cell.get_ref<const std::string&>();
      checkText(text, fmt::format("column \"{}\", row {}", headers[c], r + 1));
      // With two or more columns the tabs keep an all-empty row from being blank; with one column
      // ParseSheet would skip the line and lose the row.
      if (columns.size() == 1 && text.empty())
        throw DataFileError(
            fmt::format("sheet \"{}\": column \"{}\", row {} is empty, which a sheet of one column "
                        "cannot keep (the row's line would be blank)",
                        sheetName, headers[c], r + 1));
      if (c) out += '\t';
      out += text;
    }
    out += '\n';
  }
  return out;
}

void SheetFiles::WriteSheet(const std::filesystem::path& file, const nlohmann::ordered_json& sheet) {
  // Formatting comes before any file access, so a sheet that cannot be written leaves the existing
  // file as it was.
  const std::string text = FormatSheet(sheet, file.stem().string());
  try {
    AtomicFile::WriteAtomic(file, AsBytes(text));
    // Sheet folders are under version control: no backup copy is kept beside the sheet.
    AtomicFile::Remove(AtomicFile::BackupPath(file));
  } catch (const StorageError& e) {
    throw DataFileError(e.what());
  }
}

std::vector<std::filesystem::path> SheetFiles::ListFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec))
    throw DataFileError(fmt::format("the sheet folder {} does not exist", folder.string()));
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == kExtension) files.push_back(entry.path());
  }
  // If the folder cannot be opened, the iterator starts at its end and the loop does nothing, so
  // the error has to be looked at here.
  if (ec) throw DataFileError(fmt::format("the sheet folder {} cannot be listed: {}", folder.string(), ec.message()));
  // Directory order is unspecified; sorting makes the order of the sheets repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

nlohmann::ordered_json SheetFiles::ReadFolder(const std::filesystem::path& folder) {
  auto files = ListFolder(folder);
  if (files.empty())
    throw DataFileError(fmt::format("the sheet folder {} holds no sheet file (*{})", folder.string(), kExtension));
  nlohmann::ordered_json sheets = nlohmann::ordered_json::object();
  // The file name without its extension becomes the sheet's name, and WriteFolder adds the
  // extension back.
  for (const auto& file : files) sheets[file.stem().string()] = ReadSheet(file);
  return sheets;
}

void SheetFiles::WriteFolder(const std::filesystem::path& folder, const nlohmann::ordered_json& sheets) {
  if (!sheets.is_object()) throw DataFileError("the sheets to write are not an object of sheets");
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) throw DataFileError(fmt::format("the sheet folder {} cannot be created: {}", folder.string(), ec.message()));
  // Sheets are written one at a time, so an error leaves the earlier ones in place. Files in the
  // folder that match no sheet in the object are not touched.
  for (auto it = sheets.begin(); it != sheets.end(); ++it) {
    const std::string& name = it.key();
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
      throw DataFileError(fmt::format("\"{}\" is not a sheet name that can be a file name", name));
    WriteSheet(folder / (name + std::string(kExtension)), it.value());
  }
}

}  // namespace eng
