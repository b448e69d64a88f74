/*
 * Checks the conversion between tab-separated sheet files and JSON objects that map each header to
 * a list of cell texts. The reader and the writer are tested as a pair: whatever the writer
 * accepts must read back equal, and it must refuse a sheet that would not. Error texts are
 * compared in part, since they have to lead a person to the right line and column.
 */
#include "engine/datafile/DataFileError.h"
#include "engine/datafile/SheetFiles.h"
#include "tests/support/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace {

using eng::DataFileError;
using eng::SheetFiles;
using testing::HasSubstr;
using Json = nlohmann::ordered_json;

// Returns the message, or a plain text when nothing was thrown, so that a missing error fails the
// comparison and shows up in its output.
std::string ErrorOf(std::string_view text) {
  try {
    SheetFiles::ParseSheet(text, "Unit.tsv");
  } catch (const DataFileError& e) {
    return e.what();
  }
  return "no error";
}

TEST(SheetFilesTest, ReadsColumnsInOrderWithLineEndingsMarkAndBlankLines) {
  SheetFiles::Lines lines;
  const Json sheet =
      SheetFiles::ParseSheet("\xEF\xBB\xBFz:int\ta:string\r\n\r\n1\tone\r\n2\n\n3\tthree\t\n", "Unit.tsv", &lines);
  ASSERT_EQ(sheet.size(), 2u);
  EXPECT_EQ(sheet.begin().key(), "z:int");  // file order, not name order
  // Cells stay texts even in an int column, as parsing does not convert them.
  EXPECT_EQ(sheet["z:int"], Json({"1", "2", "3"}));
  // A short row gets empty trailing cells; an empty trailing cell is kept as an empty text.
  EXPECT_EQ(sheet["a:string"], Json({"one", "", "three"}));
  EXPECT_EQ(lines.header, 1);
  EXPECT_EQ(lines.rows, (std::vector<int>{3, 4, 6}));
}

TEST(SheetFilesTest, EveryProblemNamesFileLineAndColumn) {
  EXPECT_THAT(ErrorOf(""), HasSubstr("Unit.tsv: the sheet has no header line"));
  EXPECT_THAT(ErrorOf("a:int\t\tb:int\n"), HasSubstr("Unit.tsv: line 1, column 2: the column has no header"));
  EXPECT_THAT(ErrorOf("a:int\tb:int\ta:int\n"),
              HasSubstr("line 1, column 3: the header \"a:int\" repeats the header of column 1"));
  // Here the surplus third cell has content, so dropping it would lose data and the row is
  // refused.
  EXPECT_THAT(ErrorOf("a:int\tb:int\n1\t2\n3\t4\t5\n"),
              HasSubstr("line 3, column 3: the row has 3 cells but the sheet has 2 columns"));
  // The byte C3 opens a two-byte character, but 28 cannot continue one.
  EXPECT_THAT(ErrorOf("a:string\n\xC3\x28\n"), HasSubstr("line 2, column 1: the text is not UTF-8"));
  // What the writer cannot write back: a carriage return inside a line, a header after the
  // byte-order mark that starts with another one.
  EXPECT_THAT(ErrorOf("a:string\tb:string\nx\ty\rz\r\n"),
              HasSubstr("Unit.tsv: line 2, column 2: the cell holds a carriage return"));
  // One carriage return belongs to the line ending. The one before it is left inside the cell.
  EXPECT_THAT(ErrorOf("a:string\nx\r\r\n"), HasSubstr("line 2, column 1: the cell holds a carriage return"));
  // The first mark is taken as the file's own and the second becomes part of the header. The
  // literal is split because a letter such as a, right after \xBF, would be read as another
  // hexadecimal digit.
  EXPECT_THAT(ErrorOf("\xEF\xBB\xBF\xEF\xBB\xBF"
                      "a:string\nx\n"),
              HasSubstr("line 1, column 1: the header starts with U+FEFF"));
  // A mark counts as the file's own only at the very start of the text. After a blank line it
  // belongs to the header.
  EXPECT_THAT(ErrorOf("\n\xEF\xBB\xBF"
                      "a:string\nx\n"),
              HasSubstr("line 2, column 1: the header starts with U+FEFF"));
}

// Every sheet the writer accepts reads back as it was; the writer refuses what would not.
TEST(SheetFilesTest, WhatTheWriterWritesReadsBackTheSame) {
  // These sit close to what is refused: a cell of one space does not make a blank line, two empty
  // cells still leave a tab on theirs, and a byte-order mark does no harm outside the first
  // header.
  const Json kept[] = {
      Json::object({{"a:string", {"x", " ", "y"}}}),
      Json::object({{"a:int", {"1", "2"}}, {"b:string", {"", ""}}}),
      Json::object({{"a:int", {"1"}},
                    {"\xEF\xBB\xBF"
                     "b:string",
                     {"\xEF\xBB\xBF"
                      "v"}}}),
  };
  for (const Json& sheet : kept) {
    const std::string text = SheetFiles::FormatSheet(sheet, "S");
    EXPECT_EQ(SheetFiles::ParseSheet(text, "S.tsv"), sheet) << text;
  }
  auto formatError = [](const Json& sheet) {
    try {
      return "wrote: " + SheetFiles::FormatSheet(sheet, "S");
    } catch (const DataFileError& e) {
      return std::string(e.what());
    }
  };
  // With a single column an empty cell would be written as a blank line. The reader skips those,
  // so three rows would come back as two.
  EXPECT_THAT(formatError(Json::object({{"a:string", {"x", "", "y"}}})),
              HasSubstr("sheet \"S\": column \"a:string\", row 2 is empty"));
  // At the start of the file this mark would be taken for the file's own and vanish from the
  // header.
  EXPECT_THAT(formatError(Json::object({{"\xEF\xBB\xBF"
                                         "a:int",
                                         {"1"}},
                                        {"b:int", {"2"}}})),
              HasSubstr("sheet \"S\": the header \"\xEF\xBB\xBF"
                        "a:int\" starts with U+FEFF"));
}

TEST(SheetFilesTest, FolderRoundTripKeepsEveryCell) {
  testing_support::TempFolder folder;
  Json sheets = Json::object();
  sheets["B"] = Json::object({{"index:int", {"1", "2"}}, {"name:string", {"", "two words"}}});
  // A sheet without rows must come back with its header and an empty list, not disappear.
  sheets["A"] = Json::object({{"index:int", Json::array()}});
  SheetFiles::WriteFolder(folder.Path(), sheets);
  // No backup may be left beside the sheets after writing.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "B.tsv.bak"));
  const Json back = SheetFiles::ReadFolder(folder.Path());
  EXPECT_EQ(back["B"], sheets["B"]);
  EXPECT_EQ(back["A"], sheets["A"]);
  EXPECT_EQ(back.begin().key(), "A");  // sheets by name
}

TEST(SheetFilesTest, RefusesWhatASheetFileCannotHold) {
  auto formatError = [](const Json& sheet) {
    try {
      SheetFiles::FormatSheet(sheet, "S");
    } catch (const DataFileError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  // A tab inside a cell would be read back as a border between two cells.
  EXPECT_THAT(formatError(Json::object({{"a:string", {"x\ty"}}})), HasSubstr("column \"a:string\", row 1 holds a tab"));
  EXPECT_THAT(formatError(Json::object({{"a:int", {"1"}}, {"b:int", Json::array()}})),
              HasSubstr("has 0 cells, the first column has 1"));
  // The number 1 is refused and not turned into text, because it would read back as "1" and no
  // longer be equal.
  EXPECT_THAT(formatError(Json::object({{"a:int", {1}}})), HasSubstr("row 1: the cell is not a text"));
  testing_support::TempFolder folder;
  // A folder without sheets is an error just like a missing one, so a wrong path does not pass for
  // empty data.
  EXPECT_THROW(SheetFiles::ReadFolder(folder.Path()), DataFileError);
  EXPECT_THROW(SheetFiles::ReadFolder(folder.Path() / "missing"), DataFileError);
}

}  // namespace
