/*
 * Types keys into the report programs R2201, R2202, R2203, R2206 and R2207 and compares what
 * reaches the printer, the screen and the design database. Each test has its own installation,
 * which SetUp fills with the small design below. Most tests call run, which clears the printer
 * file and plays the keys, and then look at printed, pages or reported. Tests that depend on
 * timing use rig::Terminal or whole_system::Run and wait for a text before they type on. The
 * programs store their last selection, so a later run in the same test may begin with filled
 * fields, which its keys then clear.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <thread>

#include "host/strings.h"
#include "rig/design.h"
#include "rig/rig.h"
#include "whole_system.h"

namespace {

using namespace rig::key;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using whole_system::below;
using whole_system::within;

// Ids, references and names each give another order.
const std::string design = R"(
  INSERT INTO lds_diagram VALUES (1, 'SHOP'), (2, 'DEPOT'), (3, 'EMPTY');
  INSERT INTO entity VALUES
    (1, 1, 100, 'PEAR', 'WEEK', '50', '1', '', '3'), (2, 1, 9, 'APPLE', '', '', '', '', ''),
    (3, 1, 20, 'FIG', '', '', '', '', ''), (4, 2, 5, 'CRATE', '', '', '', '', '');
  INSERT INTO relationship VALUES
    (1, 1, 7, 'RIPENS', 1, 2, '0', '99', '4', 'In autumn', 'NURSE', 'Y', 'N', 2, 1),
    (2, 1, 8, 'GRAFTS', 1, 1, '', '', '', '', '', '', '', 0, 15),
    (3, 1, 3, 'SHADES', 2, 3, '', '', '', '', '', '', '', 0, 0),
    (4, 2, 4, 'STACKS', 4, 4, '', '', '', '', '', '', '', 0, 0);
  INSERT INTO data_item VALUES
    (1, 31, 12, 'DECIMAL', '9(12)', '1', '999', 'J', 'R', 'P', 'S'), (2, 32, 1, 'CODE', '', '', '', '', '', '', '');
  INSERT INTO data_item_name VALUES (1, 1, 'WEIGHT'), (2, 1, 'MASS'),
    (3, 2, 'NAME_OF_TWENTY_SEVEN_LETTER'), (4, 2, 'NAME_OF_TWENTY_EIGHT_LETTERS');
  INSERT INTO entity_item VALUES
    (1, 1, 1, 'In grams', 'NET', 'Y', 'X', 'Y'), (2, 1, 3, '', 'Q', 'N', '', 'Y'), (3, 1, 4, '', 'Q', '', 'F', ''),
    (4, 4, 2, '', '', 'Y', '', ''), (5, 3, 1, '', '', '', '', '');
  INSERT INTO description VALUES
    (1, 1, NULL, NULL, 'Sweet.'), (2, NULL, 1, NULL, 'Heavy.'), (3, NULL, NULL, 1, 'Slowly.'), (4, 1, NULL, NULL, 'Soft.');
  INSERT INTO dfd_set VALUES (1, 'TRADE'), (2, 'OTHER');
  INSERT INTO data_store VALUES
    (1, 1, 'D2', 'BASKET', 'M'), (2, 1, 'D1', 'SHELF', 'D'), (3, 1, 'D3', 'BARE', ''), (4, 2, 'D9', 'FAR', '');
  INSERT INTO store_entity VALUES (2, 1), (1, 1), (2, 3), (2, 4);
  INSERT INTO process_name VALUES (1, 'Sell'), (2, 'Weigh');
  INSERT INTO process VALUES (1, 1, '1'), (2, 2, '1.1');
  INSERT INTO external_source VALUES (1, 'BUYER');
  INSERT INTO dataflow VALUES (1, 1, 11, 'FRUIT', 'P'), (2, 1, 12, 'DUST', ''), (3, 2, 13, 'AWAY', '');
  INSERT INTO flow_instance VALUES (1, 1, 1, NULL, NULL, 2, 2, NULL, NULL), (2, 1, 1, 2, NULL, NULL, NULL, 1, NULL);
  INSERT INTO system_default VALUES ('ADLDS', 'SHOP'), ('ADDFD', 'TRADE');
)";

// Enter keeps what the first field already holds, SHOP or TRADE from system_default, and Y asks
// for all objects of it. R2203 has no diagram or set to choose, so its tests spell out their keys.
const std::string all = enter + "Y" + enter;
// N leaves the cursor in the field for a single object, so a name, a reference or a list key has
// to follow.
const std::string one = enter + "N" + enter;
const std::string any_key = " ";

rig::Command command(const std::string& program, const std::string& stem = "BL") {
  return {program, "C:\\PROGRAMS", stem};
}

/// Texts at their columns, from 1, and so many line ends.
std::string line(const std::vector<std::pair<std::size_t, std::string>>& texts,
                 std::size_t ends = 1) {
  std::string text;
  // Pads up to the column before the piece and appends it, so the columns must rise and start at
  // 1; a column of 0 would wrap in the unsigned subtraction. {3, "100"} and {21, "PEAR"} give two
  // blanks, 100, fifteen blanks and PEAR.
  for (const auto& [column, piece] : texts) text = host::pad_right(text, column - 1) + piece;
  return text + std::string(ends, '\n');
}

/// `selection` is the line above the lower rule.
std::string heading(std::size_t title_column, const std::string& report, std::size_t date_column,
                    const std::string& selection, int page = 1) {
  const std::string rule(80, '-');
  return rule + "\n" +
         line({{title_column, "Harbour Books Order Processing"},
               {71, "Page"},
               {77, host::pad_left(std::to_string(page), 4)}},
              2) +
         line({{1, report}, {date_column, "Date"}, {71, "MM/DD/YYYY"}}, 2) + selection + "\n" +
         rule + "\n\n\n";
}

/// SQL for the numbers 1 to `count`, as the table n(i).
std::string numbers(int count) {
  // The result is only the opening of a statement and has to be followed by an INSERT or SELECT.
  // It holds for that one statement, so two INSERTs each need their own. A count below 1 still
  // gives the row 1, because the first SELECT has no condition.
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(count) + ") ";
}

/// The first group of each match.
std::vector<std::string> matches(const std::string& text, const std::string& pattern) {
  // The token iterator keeps a pointer to the expression, which therefore needs a name and must
  // live until the vector is filled. The 1 picks the first group, and the empty braces are the end
  // iterator.
  const std::regex expression(pattern);
  return {std::sregex_token_iterator(text.begin(), text.end(), expression, 1), {}};
}

// Holds one installation for each test and the helpers that read its results. gtest makes a new
// object for every test, so designs, defaults and printouts do not pass from one test to another.
class Reports : public testing::Test {
 protected:
  void SetUp() override { rig::new_design(site, design); }

  /// Runs a report program to its normal end and gives its log.
  std::string run(const std::string& program, const std::string& keys) {
    // Printing may append to what is there, so the old printout goes first and printed then shows
    // this run alone.
    site.remove(site.printer());
    const rig::Outcome outcome = site.run(command(program), keys);
    EXPECT_EQ(outcome.exit_code, 0) << outcome.log;
    return outcome.log;
  }

  /// What has been printed, with '\n' for a line end and without today's date.
  std::string printed() const {
    // Line ends are brought to '\n' before the date is replaced, so that expected texts can be
    // written with line and heading. A form feed stays as it is, for pages to split on.
    const std::string text =
        std::regex_replace(site.read(site.printer()), std::regex("\r\n"), "\n");
    return std::regex_replace(text, std::regex(R"(\d\d/\d\d/\d{4})"), "MM/DD/YYYY");
  }

  std::vector<std::string> pages() const {
    const std::string text = printed();
    // Every page closes with a form feed, yet the text behind the last one does not count as a
    // page: a report of three pages gives three entries.
    const auto views = host::words(text, "\f");
    return {views.begin(), views.end()};
  }

  /// The names in the blocks of the first pages of objects.
  std::vector<std::string> reported() const {
    // A block opens with a heading at column 1 that ends in Name or Type, and the object's name
    // stands in column 21 two lines below. Headings inside a block are indented and those of
    // continued pages end in Con, so neither matches, and an object that runs over several pages
    // is counted once.
    return matches(printed(),
                   R"((?:^|\n)[A-Z][A-Za-z ]+ Ref +[A-Za-z ]+(?:Name|Type)\n\n.{20}(\w+))");
  }

  // The value comes with the line end that rig::sql puts behind a row; a key that is not stored
  // gives an empty text.
  std::string stored(const std::string& key) const {
    return rig::sql(site, "SELECT value FROM system_default WHERE key = '" + key + "';");
  }

  rig::Installation site;
};

TEST_F(Reports, EntityLayout) {
  // The name is typed in small letters and must still find PEAR.
  run("R2201", one + "pear" + enter + escape);
  // GRAFTS joins PEAR to itself, so PEAR is listed among both its masters and its details. A name
  // and its qualifier share 30 columns: 27 letters and {Q} fit exactly, while with 28 letters the
  // qualifier is left out. An item without a comment still gets its second line, which is then
  // blank. The two description lines come in the order of their ids.
  EXPECT_EQ(
      printed(),
      heading(25, line({{31, "ENTITY DESCRIPTION"}}, 0), 65, "LDS  SHOP") +
          line({{1, "Entity Ref"}, {21, "Entity Name"}}, 2) + line({{3, "100"}, {21, "PEAR"}}, 2) +
          line({{8, "Entity Vol. Period"}, {32, "Entity Vol No. of recs."}}, 2) +
          line({{8, "WEEK"}, {32, "50"}}, 2) +
          line({{8, "Entity Vol Insertions"},
                {32, "Entity Vol Amendments"},
                {56, "Entity Vol Deletions"}},
               2) +
          line({{8, "1"}, {56, "3"}}, 2) + line({{8, "Masters Ref"}, {32, "Masters Name"}}, 2) +
          line({{10, "100"}, {32, "PEAR"}}, 3) +
          line({{8, "Details Ref"}, {32, "Details Name"}}, 2) + line({{12, "9"}, {32, "APPLE"}}) +
          line({{10, "100"}, {32, "PEAR"}}, 2) +
          line({{8, "Data Item Name"}, {40, "Data Item Format"}, {65, "Data Item Length"}}, 2) +
          line({{1, "K(X)O"}, {8, "WEIGHT{NET}"}, {40, "DECIMAL"}, {77, "12"}}) +
          line({{8, "In grams"}}) +
          line({{5, "O"}, {8, "NAME_OF_TWENTY_SEVEN_LETTER{Q}"}, {40, "CODE"}, {78, "1"}}) +
          line({{8, ""}}) +
          line({{2, "(F)"}, {8, "NAME_OF_TWENTY_EIGHT_LETTERS"}, {40, "CODE"}, {78, "1"}}) +
          line({{8, ""}}) + "Entity Description\n\nSweet.\nSoft.\n\f");
}

TEST_F(Reports, RelationshipLayout) {
  run("R2202", one + "7" + enter + escape);
  // The exclusion groups are stored as numbers and printed as one character: 0 is N, 1 is Y, and a
  // larger number is added to 46, the code of the full stop. RIPENS has 2 and 1, which gives 0 and
  // Y.
  EXPECT_EQ(
      printed(),
      heading(23, line({{26, "RELATIONSHIP DESCRIPTION"}}, 0), 65, "LDS  SHOP") +
          line({{1, "Relationship Ref"}, {21, "Relationship Name"}}, 2) +
          line({{5, "7"}, {21, "RIPENS"}}, 2) + line({{6, "Master Ref"}, {31, "Master Name"}}, 2) +
          line({{8, "100"}, {31, "PEAR"}}, 2) + line({{6, "Detail Ref"}, {31, "Detail Name"}}, 2) +
          line({{10, "9"}, {31, "APPLE"}}, 2) +
          line({{6, "Role"}, {31, "Optional"}, {56, "One-to-one"}}, 2) +
          line({{6, "NURSE"}, {31, "Y"}, {56, "N"}}, 2) +
          line({{6, "Master Excl. Group"}, {31, "Detail Excl. Group"}}, 2) +
          line({{6, "0"}, {31, "Y"}}, 2) +
          line({{6, "Minimum Vol"}, {31, "Maximum Vol"}, {56, "Average Vol"}}, 2) +
          line({{6, "0"}, {31, "99"}, {56, "4"}}, 2) + line({{6, "Vol Comment"}}, 2) +
          line({{6, "In autumn"}}, 2) + "Relationship Description\n\nSlowly.\n\f");
  // The relationship was chosen by its reference 7, but its name is what gets stored.
  EXPECT_EQ(stored("ADREL"), "RIPENS\n");

  // The field now opens with RIPENS from the run before, so it is cleared first. The detail group
  // of GRAFTS is 15, and 46 + 15 = 61 is the code of the equals sign.
  run("R2202", one + ctrl_backspace + "GRAFTS" + enter + escape);
  EXPECT_THAT(printed(), HasSubstr("Group\n\n" + line({{6, "N"}, {31, "="}})));
}

TEST_F(Reports, DataItemLayout) {
  // The last Y asks for the entities that use the item; the second run answers N and must lose
  // that section.
  run("R2203", "N" + enter + "31" + enter + "Y" + enter + escape);
  // The name chosen heads the block and the item's other names are its synonyms. The diagram is
  // printed when it differs from the line above, so FIG, in SHOP like PEAR, has none. PEAR's flags
  // K(X)O fill columns 15 to 19 and push its name from column 18 to 20.
  EXPECT_EQ(printed(), heading(24, line({{32, "DATA INVENTORY"}}, 0), 64, "") +
                           line({{1, "Data Item Ref"}, {21, "Data Item Name"}}, 2) +
                           line({{4, "31"}, {21, "WEIGHT"}}, 2) +
                           line({{6, "Data Item Format"}}, 2) + line({{6, "DECIMAL"}}, 2) +
                           line({{6, "Length"}, {31, "Picture"}, {56, "Packed"}}, 2) +
                           line({{9, "12"}, {31, "9(12)"}, {56, "P"}}, 2) +
                           line({{6, "Justified"}, {31, "Rounded"}, {56, "Signed"}}, 2) +
                           line({{6, "J"}, {31, "R"}, {56, "S"}}, 2) +
                           line({{6, "Validation Minimum"}, {31, "Validation Maximum"}}, 2) +
                           line({{6, "1"}, {31, "999"}}, 2) + line({{6, "Synonyms"}}, 2) +
                           line({{6, "MASS"}}, 2) + "Entities Using this Data Item\n\n" +
                           line({{6, "Entity Ref"}, {18, "Entity Name"}, {50, "LDS"}}, 2) +
                           line({{8, "100"}, {15, "K(X)OPEAR"}, {50, "SHOP"}}) +
                           line({{18, "{NET}"}}) + line({{9, "20"}, {18, "FIG"}}) +
                           line({{10, "5"}, {15, "K"}, {18, "CRATE"}, {50, "DEPOT"}}, 2) +
                           "Data Item Description\n\nHeavy.\n\f");
  EXPECT_EQ(stored("ADINV"), "WEIGHT\n");

  run("R2203", "N" + enter + ctrl_backspace + "MASS" + enter + "N" + enter + escape);
  // Chosen by its other name, the item swaps heading and synonym, and its description is the same.
  EXPECT_THAT(printed(),
              EndsWith("Synonyms\n\n     WEIGHT\n\nData Item Description\n\nHeavy.\n\f"));
}

TEST_F(Reports, DataStoreLayout) {
  run("R2206", all);
  // Builds the fixed opening of a store's block, including the entity heading, which is printed
  // even for a store without entities, as D3 shows.
  const auto store = [](const std::string& reference, const std::string& name, const char* type) {
    return line({{1, "Data Store Ref"}, {21, "Data Store Name"}, {55, "Data Store Type"}}, 2) +
           line({{1, reference}, {21, name}, {55, type}}, 2) +
           line({{6, "Entity Ref"}, {18, "Entity Name"}, {50, "LDS"}}, 2);
  };
  const std::string pear = line({{8, "100"}, {18, "PEAR"}, {50, "SHOP"}});
  // The stores come as D1, D2 and D3, though the design inserts D2 first, and D9 is absent because
  // it belongs to the set OTHER. D3 has an empty type, which prints as one blank.
  EXPECT_EQ(printed(), heading(25, line({{23, "DATA STORE/ENTITY CROSS REFERENCE"}}, 0), 64,
                               "DFD Set         TRADE") +
                           store("D1", "SHELF", "D") + pear + line({{9, "20"}, {18, "FIG"}}) +
                           line({{10, "5"}, {18, "CRATE"}, {50, "DEPOT"}}, 3) +
                           store("D2", "BASKET", "M") + pear + "\n\n" + store("D3", "BARE", " ") +
                           "\n\f");
}

TEST_F(Reports, DataflowLayout) {
  run("R2207", all);
  const std::string block =
      line({{1, "Dataflow Ref"}, {21, "Dataflow Name"}, {55, "Dataflow Type"}}, 2);
  // Opens each instance of a dataflow, so it is repeated for the second instance although the
  // process is the same.
  const std::string on = "\n" + line({{6, "On Process Ref"}, {26, "On Process Name"}}, 2) +
                         line({{6, "1"}, {26, "Sell"}}, 2);
  const std::string weigh = line({{12, "1.1"}, {36, "Weigh"}}, 2);
  // DUST has no instances, so its block ends after one line and the next follows directly. FRUIT
  // has two: from the store D1 to process 1.1, and from process 1.1 to BUYER. An external source
  // has a name but no reference, so only the name column is filled.
  EXPECT_EQ(printed(),
            heading(24, line({{30, "DATAFLOW INVENTORY"}}, 0), 65, "DFD Set        TRADE") + block +
                line({{4, "12"}, {21, "DUST"}, {55, " "}}) + block +
                line({{4, "11"}, {21, "FRUIT"}, {55, "P"}}) + on +
                line({{12, "From Data Store Ref"}, {36, "From Data Store Name"}}, 2) +
                line({{12, "D1"}, {36, "SHELF"}}, 2) +
                line({{12, "To Process Ref"}, {36, "To Process Name"}}, 2) + weigh + on +
                line({{12, "From Process Ref"}, {36, "From Process Name"}}, 2) + weigh +
                line({{36, "To External Name"}}, 2) + line({{36, "BUYER"}}, 2) + "\f");
}

TEST_F(Reports, ValuesAreDoubleStruckAndLabelsAreNot) {
  // Called without run because the stem is NONE here, which gives the printer codes that this test
  // looks for.
  ASSERT_EQ(site.run(command("R2201", "NONE"), one + "PEAR" + enter + escape).exit_code, 0);
  const std::string on = "\033G";
  const std::string off = "\033H";
  const std::string text = printed();
  // ESC G and ESC H switch double striking on and off. In ESC C the letter B stands for its code
  // 66, the number of lines on a page. Since a switch is sent only when the style changes, off
  // does not appear until the next label, behind the blank line and its indentation.
  EXPECT_THAT(text, StartsWith("\033@\033CB\033P" + std::string(80, '-') + "\n" +
                               std::string(70, ' ') + "Page  " + on + "   1\n\n" +
                               std::string(30, ' ') + off + "ENTITY DESCRIPTION"));
  EXPECT_THAT(text, HasSubstr(on + "MM/DD/YYYY\n\n" + off + "LDS  " + on + "SHOP\n" + off + "---"));
  // Flags and item name are both values, so one switch covers them.
  EXPECT_THAT(text, HasSubstr("Length\n\n" + on + "K(X)O  WEIGHT{NET} "));
}

TEST_F(Reports, AllObjectsComeOnceEachInTheOrderOfTheirSet) {
  run("R2201", all);
  EXPECT_THAT(reported(), ElementsAre("APPLE", "FIG", "PEAR"));
  run("R2202", all);
  EXPECT_THAT(reported(), ElementsAre("GRAFTS", "RIPENS", "SHADES"));
  run("R2203", "Y" + enter + "Y" + enter);
  // All names of the items are sorted together, so an item with two names is reported twice, each
  // time under one of them.
  EXPECT_THAT(reported(), ElementsAre("MASS", "NAME_OF_TWENTY_EIGHT_LETTERS",
                                      "NAME_OF_TWENTY_SEVEN_LETTER", "WEIGHT"));
  // A report on all objects picks none in particular, so no default is stored for them.
  EXPECT_EQ(stored("ADINV") + stored("ADENT"), "");

  // PI and PX take the decimal codes sent before and after a report; 60 and 62 are < and >. For a
  // diagram without entities nothing may stand between them, not even a page heading.
  site.set_parameter("PI 060");
  site.set_parameter("PX 062");
  run("R2201", ctrl_backspace + "EMPTY" + all);
  EXPECT_EQ(printed(), "<>");
}

TEST_F(Reports, ALongEntityRepeatsItsBlockAndItsSectionHeading) {
  // Entity 2 is APPLE and name 2 is MASS, so APPLE gets 20 items of two lines each and 43 lines of
  // description.
  rig::sql(site, numbers(20) + "INSERT INTO entity_item (entity_id, name_id) SELECT 2, 2 FROM n;" +
                     numbers(43) +
                     "INSERT INTO description (entity_id, text) SELECT 2, 'L' || i FROM n;");
  run("R2201", one + "APPLE" + enter + escape);
  // The continuation number is one less than the page, so page 2 carries Entity Con 1.
  const auto continued = [](int page) {
    return heading(25, line({{31, "ENTITY DESCRIPTION"}}, 0), 65, "LDS  SHOP", page) +
           line({{1, "Entity Ref"}, {21, "Entity Name"}, {55, "Entity Con"}}, 2) +
           line({{5, "9"}, {21, "APPLE"}, {56, std::to_string(page - 1)}}, 2);
  };
  const auto text = pages();
  ASSERT_EQ(text.size(), 3);
  // The items begin on line 33 and take two lines each; the second page's description on line 25.
  EXPECT_EQ(matches(text[0], "(MASS)").size(), 17);
  EXPECT_THAT(text[1], StartsWith(continued(2) + "\n       Data Item Name"));
  EXPECT_THAT(text[1], EndsWith("L40\n"));
  EXPECT_EQ(text[2], continued(3) + "Entity Description\n\nL41\nL42\nL43\n");
}

TEST_F(Reports, ADataStoreIsSplitOnlyIfNoPageCouldHoldIt) {
  // Store 1 is BASKET. With PEAR it now has 40 entities, too many for the rest of the first page
  // but not for a page of its own, so it moves there whole.
  rig::sql(site,
           numbers(60) + "INSERT INTO entity (id, lds_id, ref, name) " +
               "SELECT 200 + i, 2, 200 + i, 'E' || i FROM n;" +
               "INSERT INTO store_entity SELECT 1, id FROM entity WHERE id BETWEEN 201 AND 239;");
  run("R2206", all);
  EXPECT_THAT(pages().at(0), Not(HasSubstr("BASKET")));
  EXPECT_THAT(printed(), Not(HasSubstr("DS Con")));

  // Twenty more make 60 entities, while nine lines of heading leave only 57 on a page. Moving the
  // block would no longer help, so it starts below SHELF and is continued.
  rig::sql(site, "INSERT INTO store_entity SELECT 1, id FROM entity WHERE id BETWEEN 240 AND 259;");
  run("R2206", all);
  EXPECT_THAT(pages().at(0), EndsWith("E37\n"));
  // E38 must follow E37 directly, and the diagram is printed again although it has not changed,
  // because the page has.
  EXPECT_THAT(pages().at(1),
              HasSubstr("DS Con\n\n" + line({{1, "D2"}, {21, "BASKET"}, {55, "M"}, {74, "1"}}, 2) +
                        line({{6, "Entity Ref"}, {18, "Entity Name"}, {50, "LDS"}}, 2) +
                        line({{8, "238"}, {18, "E38"}, {50, "DEPOT"}})));
}

TEST_F(Reports, ADataflowMovesToANewPageUnlessItIsVeryLong) {
  // Each added instance runs from BUYER to BUYER on process 1. Flow 1 is FRUIT and flow 2 is DUST,
  // which is printed first and so decides where FRUIT can begin.
  const auto add_instances = [&](int flow, int count) {
    rig::sql(site, numbers(count) + "INSERT INTO flow_instance (flow_id, on_process_id, " +
                       "from_source_id, to_source_id) SELECT " + std::to_string(flow) +
                       ", 1, 1, 1 FROM n;");
  };
  add_instances(2, 1);  // FRUIT can now begin on line 26
  add_instances(1, 8);
  run("R2207", all);
  // With its two instances from the design FRUIT now has ten, and its block starts on the second
  // page.
  EXPECT_THAT(pages().at(0), Not(HasSubstr("FRUIT")));

  // Counted in 16 bits, the lines of so many instances would be those of ten.
  add_instances(1, 16384);
  run("R2207", all);
  // Read as it is, with '\r\n' line ends, which is why the expected text goes through rig::dos.
  // FRUIT has to start on the first page this time and be continued soon after.
  const std::string text = site.read(site.printer());
  EXPECT_THAT(text.substr(0, text.find('\f')), HasSubstr("FRUIT"));
  EXPECT_THAT(text.substr(0, 8000),
              HasSubstr(rig::dos("Dataflow Con\n\n" +
                                 line({{4, "11"}, {21, "FRUIT"}, {55, "P"}, {70, "1"}}))));
}

// The page length changes where the breaks fall. Counting the matches exactly catches a value that
// is lost at a break as well as one that is printed twice.
TEST_F(Reports, ShortPagesLoseNoText) {
  for (const std::string length : {"021", "024", "027", "029", "035"}) {
    site.set_parameter("PL " + length);
    // The first round stores RIPENS as the default, so later rounds have to clear the field before
    // typing 7.
    run("R2202", one + ctrl_backspace + "7" + enter + escape);
    EXPECT_THAT(matches(printed(), "(NURSE|Excl. Group\n\n +0|99|In autumn|Slowly)"),
                testing::SizeIs(5))
        << length;
    run("R2203", "N" + enter + ctrl_backspace + "31" + enter + "N" + enter + escape);
    EXPECT_THAT(matches(printed(), "(Signed|999|MASS|Heavy)"), testing::SizeIs(4)) << length;
  }
}

TEST_F(Reports, RefusalsSayWhatIsWrongAndPrintNothing) {
  struct Case {
    std::string program, keys, message;
  };
  // A name is searched for in the chosen diagram alone, so CRATE does not exist for SHOP, but its
  // reference 5 is found and reported as belonging to another. References are compared as typed:
  // APPLE is 9, and 09 finds nothing. Data stores make no such distinction, and D9 of the other
  // set is simply unknown. A single object together with Y for all is refused as well.
  for (const Case& refused : std::vector<Case>{
           {"R2201", "X" + enter, "no LDS diagram"},
           {"R2201", f9, "must be filled"},
           {"R2201", one + "CRATE" + enter, "no entity"},
           {"R2201", one + "77" + enter, "no entity"},
           {"R2201", one + "09" + enter, "no entity"},
           {"R2201", one + "5" + enter, "entity belongs to another"},
           {"R2202", one + "STACKS" + enter, "no relationship"},
           {"R2202", one + "4" + enter, "relationship belongs to another"},
           {"R2203", "N" + enter + "33" + enter, "no data item"},
           {"R2203", "Y" + f9, "must be filled"},
           {"R2203", "N" + enter + "MASS" + up + "Y" + enter + "N" + enter, "Empty this field"},
           {"R2206", "X" + f9, "no DFD set"},
           {"R2206", one + "D9" + enter, "no data store"},
           {"R2206", one + "D1" + up + "Y" + enter, "Empty this field"},
           {"R2207", one + "AWAY" + enter, "no dataflow"},
           {"R2207", one + "13" + enter, "dataflow belongs to another"},
       }) {
    // Any key answers the message and Esc then leaves the form, so even a refused run ends with
    // exit code 0.
    EXPECT_THAT(run(refused.program, refused.keys + any_key + escape), HasSubstr(refused.message))
        << refused.program;
    EXPECT_EQ(printed(), "");
  }
  // Leaving a field upwards does not look up what was typed in it, so neither CRATE nor X brings a
  // message.
  EXPECT_THAT(run("R2201", one + "CRATE" + up + up + "X" + up + escape),
              Not(HasSubstr("There is no")));
}

TEST_F(Reports, AReferenceOfAnotherDiagramDoesNotChangeTheSelection) {
  // One key answers the message, the other empties the field for the next attempt.
  const std::string refused = any_key + ctrl_backspace;
  // Had the reference 5 switched the diagram to DEPOT, CRATE would be accepted right after it.
  // Instead both are refused, and the list still opens on APPLE, the first entity of SHOP.
  run("R2201", one + "5" + enter + refused + "CRATE" + enter + refused + "5" + enter + refused +
                   f2 + enter + "FIG" + enter + escape);
  EXPECT_THAT(reported(), ElementsAre("APPLE", "FIG"));
  run("R2202", one + "4" + enter + refused + "SHADES" + enter + escape);
  EXPECT_THAT(reported(), ElementsAre("SHADES"));
}

TEST_F(Reports, AStoreStaysChosenThoughItsNameIsAnothersReference) {
  const std::string long_name = "A_NAME_OF_THIRTY_ONE_CHARACTERS";
  // D1 is now called D2, so the text D2 is the name of one store and the reference of another.
  rig::sql(site,
           "UPDATE data_store SET name = 'D2' WHERE ref = 'D1';"
           "UPDATE data_store SET name = '" +
               long_name + "' WHERE ref = 'D3';");
  // By its reference, by the other's reference, from the list, and passing over a long name.
  run("R2206",
      one + "d1" + enter + "D2" + enter + f2 + end + enter + "D3" + up + enter + enter + escape);
  EXPECT_THAT(reported(), ElementsAre("D2", "BASKET", "D2", long_name));

  // Once the name has left the field, the same text is a reference again.
  run("R2206", one + "D1" + up + enter + ctrl_backspace + "X" + enter + any_key + ctrl_backspace +
                   "D2" + enter + escape);
  EXPECT_THAT(reported(), ElementsAre("BASKET"));

  rig::sql(site, "UPDATE data_store SET name = char(1040 + id);");  // all read "?"
  // The names can no longer tell the stores apart, so the right reference in the printout shows
  // that the choice does not rest on the name.
  run("R2206", one + "D3" + enter + escape);
  EXPECT_THAT(printed(), HasSubstr(line({{1, "D3"}, {21, "?"}}, 0)));
}

TEST_F(Reports, DefaultsSurviveARestartWhileTheyAreValid) {
  run("R2201", ctrl_backspace + "DEPOT" + one + "5" + enter + escape);
  EXPECT_EQ(stored("ADLDS") + stored("ADENT"), "DEPOT\nCRATE\n");
  // Y and back to N must not lose the entity that was offered as the default, so F9 still prints
  // CRATE.
  run("R2201", enter + "Y" + up + enter + "N" + f9 + escape);
  EXPECT_THAT(reported(), ElementsAre("CRATE"));
  // CRATE belongs to DEPOT and must not be offered once the diagram is SHOP.
  EXPECT_THAT(run("R2201", ctrl_backspace + "SHOP" + one + escape), Not(HasSubstr("CRATE")));

  // This changes all stored defaults at once. R2202 checks its diagram and does not show the
  // unknown one, while R2207 shows the set as it was stored.
  rig::sql(site, "UPDATE system_default SET value = 'GONE';");
  EXPECT_THAT(run("R2202", escape), Not(HasSubstr("GONE")));
  EXPECT_THAT(run("R2207", escape), HasSubstr("GONE"));
  run("R2207", ctrl_backspace + "OTHER" + one + f3 + enter + escape);
  // AWAY is the only dataflow of OTHER.
  EXPECT_THAT(reported(), ElementsAre("AWAY"));
  EXPECT_EQ(stored("ADDFD"), "OTHER\n");
}

TEST_F(Reports, AnEmptyCommandTailIsAskedFor) {
  for (const auto& [program, prompt] : std::map<std::string, std::string>{{"R2201", "PS"},
                                                                          {"R2202", "PROG_TAIL"},
                                                                          {"R2203", "PROGRAM_TAIL"},
                                                                          {"R2206", "PROGLIST"},
                                                                          {"R2207", "PROGLIST"}}) {
    // Started without arguments, the program asks for the directory and stem that command would
    // have passed. F1 and the first Esc open and close a help text, and the second Esc leaves the
    // form.
    const auto outcome = site.run({program}, "C:\\PROGRAMS BL" + enter + f1 + escape + escape);
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_THAT(outcome.log, HasSubstr(prompt + ":"));
  }
}

TEST_F(Reports, AnUnusableDatabaseEndsOnTheFatalErrorScreen) {
  // The screen shows two numbers, the program's own error code and the one from the database. They
  // are compared as a set because the log may hold a screen more than once.
  const auto expect_fatal = [&](const std::string& program, const std::string& keys, int code,
                                int status) {
    const auto outcome = site.run(command(program), keys);
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_THAT(matches(outcome.log, R"((?:Error code    |Database code ): +(\d+))"),
                testing::IsSupersetOf({std::to_string(code), std::to_string(status)}))
        << outcome.log;
  };
  // The rows that go are still referred to: RIPENS needs entity 2, CRATE needs diagram 2, item 2
  // is left without a name, and a flow of FRUIT leads to the deleted source. Each program
  // therefore fails at a different lookup.
  rig::sql(site,
           "DELETE FROM lds_diagram WHERE id = 2; DELETE FROM entity WHERE id = 2;"
           "DELETE FROM data_item_name WHERE item_id = 2; DELETE FROM external_source;");
  expect_fatal("R2202", all, 5, 4);
  // GRAFTS is printed whole, then RIPENS with its master PEAR. No form feed follows, as the
  // program ends on the spot.
  EXPECT_THAT(printed(), EndsWith("PEAR\n")) << "the page breaks off where the detail is missing";
  expect_fatal("R2203", "N" + enter + "32" + enter, 5, 255);
  expect_fatal("R2206", all, 12, 4);
  expect_fatal("R2207", all, 5, 4);

  // SQLite looks for a journal beside the database before it reads, and a pipe in that place
  // cannot be read as one.
  ASSERT_EQ(mkfifo(site.path("DESIGN.DB-journal").c_str(), 0600), 0);
  expect_fatal("R2201", all, 5, 60);
  site.remove("DESIGN.DB-journal");

  // The file keeps its beginning but loses its later pages, which must be noticed before the form
  // is used. A file that is missing altogether has an error code of its own.
  site.write("DESIGN.DB", site.read("DESIGN.DB").substr(0, 50000));
  expect_fatal("R2203", "", 5, 60);
  site.remove("DESIGN.DB");
  expect_fatal("R2206", "", 29, 60);
}

TEST_F(Reports, EachRunsInATerminalByNameByReferenceAndFromItsList) {
  // The keys in opening lead to the object field and those in closing answer what is asked after
  // it, which only R2203 does. list_row is the second row of the pick list, the one that a single
  // Down reaches.
  struct Case {
    std::string program, opening, name, reference, list_row, closing;
    std::vector<std::string> names;
  };
  for (const Case& report : std::vector<Case>{
           {"R2201", one, "pear", "9", "   20 FIG", "", {"PEAR", "APPLE", "FIG"}},
           {"R2202",
            one,
            "shades",
            "8",
            "    7 RIPENS                           Master PEAR",
            "",
            {"SHADES", "GRAFTS", "RIPENS"}},
           {"R2203",
            "N" + enter,
            "mass",
            "31",
            "   32 NAME_OF_TWENTY_EIGHT",
            "N" + enter,
            {"MASS", "WEIGHT", "NAME_OF_TWENTY_EIGHT_LETTERS"}},
           {"R2206",
            one,
            "bare",
            "d1",
            " Ref: D2                  BASKET",
            "",
            {"BARE", "SHELF", "BASKET"}},
           {"R2207", one, "fruit", "12", "   11 FRUIT", "", {"FRUIT", "DUST", "FRUIT"}},
       }) {
    // The printouts of the programs would otherwise add up, and reported would count those of the
    // program before.
    site.remove(site.printer());
    rig::Terminal terminal(site, command(report.program));
    ASSERT_TRUE(terminal.shows("F2"));
    // After a report the form takes the next object at once, so a name, a reference and F2 can be
    // typed in one go.
    terminal.type(report.opening + report.name + enter + report.closing + report.reference + enter +
                  report.closing + f2);
    ASSERT_TRUE(terminal.shows("║" + report.list_row));
    terminal.type(down + enter);
    // The list must be gone before the closing keys are typed, or they would go to the list.
    ASSERT_TRUE(terminal.stops_showing("║"));
    terminal.type(report.closing);
    // Esc may only follow when the third report is complete enough to be found, since it could
    // cancel one that is still printing.
    ASSERT_TRUE(terminal.reaches([&] { return reported().size() == 3; }));
    terminal.type(escape);
    EXPECT_EQ(terminal.exit_code(), 0);
    EXPECT_EQ(reported(), report.names);
  }
}

TEST_F(Reports, WithoutAPrinterAReportGoesToTheScreenAndCanBeCancelled) {
  // Without this variable no file stands in for the printer, and the program's check of the
  // printer fails.
  site.environment.erase("WORKBENCH_LPT1");
  rig::Terminal terminal(site, command("R2202"));
  ASSERT_TRUE(terminal.shows("SHOP"));
  terminal.type(all);
  ASSERT_TRUE(terminal.shows(22, "Please check the printer"));
  terminal.type(escape);
  ASSERT_TRUE(terminal.shows(23, "to continue"));
  EXPECT_EQ(terminal.row(13), "    8               GRAFTS");
  EXPECT_EQ(terminal.row(21), "       100                    PEAR");
  // The program is waiting for a key in the middle of its report, and a change of the design has
  // to go through in the meantime.
  rig::sql(site, "UPDATE entity SET records = 'no lock is held';");

  terminal.type(escape);
  ASSERT_TRUE(terminal.shows("One-to-one"));
  terminal.type(enter + enter + enter);
  ASSERT_TRUE(terminal.shows("Report cancelled by user"));
  terminal.type(enter);
  ASSERT_TRUE(terminal.shows(22, "cancelled"));
  terminal.type(any_key);
  EXPECT_EQ(terminal.exit_code(), 0);
  // RIPENS comes second by name, so its absence from everything shown means that the report
  // stopped at its first relationship.
  EXPECT_THAT(terminal.output(), Not(HasSubstr("RIPENS")));
}

TEST_F(Reports, EscStopsAPrintedReportBetweenTwoObjects) {
  rig::sql(site, numbers(500) +
                     "INSERT INTO entity (lds_id, ref, name) SELECT 1, 200 + i, 'E' || i FROM n;");
  // A pipe that is not read holds the report up until Esc has been typed.
  ASSERT_EQ(mkfifo(site.printer().c_str(), 0600), 0);
  // Opened for reading and writing, the pipe always has a reader and a writer: opening it does not
  // wait for the program, and the program's own opening does not wait either. Without blocking, a
  // read from the empty pipe returns at once.
  const host::Descriptor pipe(open(site.printer().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
  rig::Terminal terminal(site, command("R2201"));
  ASSERT_TRUE(terminal.shows("SHOP"));
  terminal.type(all);
  ASSERT_TRUE(terminal.shows(22, "Please check the printer"));

  std::string text;
  const auto drain = [&] {
    std::array<char, 65536> bytes{};
    // An empty pipe gives -1, which ends the loop, so this takes what is there and never waits for
    // more.
    for (ssize_t count = 0; (count = read(pipe.get(), bytes.data(), bytes.size())) > 0;) {
      text.append(bytes.data(), static_cast<std::size_t>(count));
    }
  };
  drain();
  terminal.type(enter + escape);
  ASSERT_TRUE(terminal.shows(22, "cancelled"));
  drain();
  // The object in progress is finished and its page ejected before the line of asterisks marks the
  // end.
  EXPECT_THAT(text, HasSubstr("Entity Description\r\n\r\n\f\r\n\r\n" + std::string(80, '*')));
  // FIG sorts behind all of the 500 new names, so it would appear only in a complete report.
  EXPECT_THAT(text, Not(HasSubstr("   20               FIG")));
}

TEST_F(Reports, APickListScrollsThroughALargeSetAndSaysWhenItCannotBeRead) {
  rig::sql(
      site,
      numbers(300) +
          "INSERT INTO entity (lds_id, ref, name) SELECT 1, 200 + i, 'E' || (100 + i) FROM n;");
  // The list is APPLE, E101 to E400, FIG and PEAR, and a page is ten rows. Two pages down from
  // APPLE is E120; one page up from PEAR, ten rows back over FIG, is E392.
  run("R2201",
      one + f2 + page_down + page_down + enter + f2 + end + page_up + enter + f2 + escape + escape);
  EXPECT_THAT(reported(), ElementsAre("E120", "E392"));

  rig::Terminal terminal(site, command("R2201"));
  ASSERT_TRUE(terminal.shows("SHOP"));
  // The lock comes after the form has read its defaults, so that opening the list is the first
  // thing to meet it.
  const rig::DesignLock lock(site);
  terminal.type(f2);
  ASSERT_TRUE(terminal.shows(22, "database code 70"));
  // Ctrl-Break answers the message as any key would.
  terminal.type(ctrl_c);
  ASSERT_TRUE(terminal.stops_showing("database code 70"));
  terminal.type(escape);
  EXPECT_EQ(terminal.exit_code(), 0);
}

TEST_F(Reports, APrinterThatTakesItsTimeHoldsUpNoChangeOfTheDesign) {
  rig::sql(site, numbers(400) +
                     "INSERT INTO entity (id, lds_id, ref, name) SELECT 100 + i, 1, 200 + i, "
                     "'E' || (1000 + i) FROM n; " +
                     numbers(400) +
                     "INSERT INTO description (entity_id, text) SELECT 100 + i, "
                     "'A line of about sixty characters, which makes the report long' FROM n;");
  // A printer that takes 10 KB a second, until it is told to hurry.
  ASSERT_EQ(mkfifo(site.printer().c_str(), 0600), 0);
  const host::Descriptor pipe(open(site.printer().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
  // These three are atomic because both threads use them. The text itself belongs to the printer
  // thread until it is joined, which is why its length is passed on in received.
  std::atomic<bool> hurry = false;
  std::atomic<bool> stop = false;
  std::atomic<std::size_t> received = 0;
  std::string text;
  std::thread printer([&] {
    std::array<char, 1024> bytes{};
    while (!stop) {
      const ssize_t count = read(pipe.get(), bytes.data(), bytes.size());
      if (count > 0) text.append(bytes.data(), static_cast<std::size_t>(count));
      received = text.size();
      // 1024 bytes each 100 ms make the 10 KB a second. In a hurry it sleeps only when nothing was
      // there to read.
      if (!hurry || count <= 0) std::this_thread::sleep_for(hurry ? 1ms : 100ms);
    }
  });

  rig::Terminal slow_report(site, command("R2201"));
  ASSERT_TRUE(slow_report.shows("SHOP"));
  slow_report.type(all);
  ASSERT_TRUE(rig::eventually([&] { return received > 0; }));
  // Both of these store their DFD set before they print; R2202 reads beside them.
  site.environment["WORKBENCH_LPT1"] = site.path("OTHER.TXT");
  for (const auto& [program, keys] : {std::pair{"R2206", ctrl_backspace + "OTHER" + all},
                                      {"R2207", ctrl_backspace + "OTHER" + all},
                                      {"R2202", all}}) {
    const rig::Outcome outcome = site.run(command(program), keys);
    EXPECT_EQ(outcome.exit_code, 0) << outcome.log;
  }
  EXPECT_EQ(stored("ADDFD"), "OTHER\n");
  // At 10 KB a second this also bounds the time the three programs took, to about ten seconds. Had
  // they waited for the slow report, far more would have come through.
  EXPECT_LT(received, 100000U) << "the slow report was still printing";

  hurry = true;
  EXPECT_EQ(slow_report.exit_code(), 0);
  stop = true;
  printer.join();
  std::vector<std::string> names{"APPLE"};
  for (int number = 1001; number <= 1400; ++number) names.push_back("E" + std::to_string(number));
  names.insert(names.end(), {"FIG", "PEAR"});
  // The text came straight from the pipe, so its line ends are changed here. Each name must appear
  // once and in order, in spite of the changes made to the design meanwhile.
  EXPECT_EQ(matches(std::regex_replace(text, std::regex("\r\n"), "\n"),
                    R"((?:^|\n)Entity Ref +Entity Name\n\n.{20}(\w+))"),
            names);
}

TEST_F(Reports, AReportWaitsForAChangeThatTakesAMoment) {
  rig::Terminal terminal(site, command("R2202"));
  ASSERT_TRUE(terminal.shows("SHOP"));
  {
    // The lock ends with this block, half a second after the keys were typed. The report must
    // neither give up in that time nor lose an object.
    const rig::DesignLock lock(site);
    terminal.type(all);
    std::this_thread::sleep_for(500ms);
  }
  EXPECT_EQ(terminal.exit_code(), 0);
  EXPECT_THAT(reported(), ElementsAre("GRAFTS", "RIPENS", "SHADES"));
}

TEST_F(Reports, TriggersInTheDesignDoNotRun) {
  // The first trigger would never finish and the second would empty the entity table. ADLDS has a
  // row already and ADENT has none, so storing both touches an existing key as well as a new one.
  rig::sql(site,
           "CREATE TRIGGER spin AFTER UPDATE ON system_default BEGIN SELECT count(*) FROM (WITH "
           "RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c) SELECT i FROM c); END;"
           "CREATE TRIGGER meddle AFTER INSERT ON system_default BEGIN DELETE FROM entity; END;");
  run("R2201", one + "PEAR" + enter + escape);
  EXPECT_EQ(stored("ADLDS") + stored("ADENT"), "SHOP\nPEAR\n");
  EXPECT_EQ(rig::sql(site, "SELECT count(*) FROM entity;"), "4\n");
}

TEST_F(Reports, AStopAtAnyMomentLeavesTheDesignAsItWasOrWithTheFinishedSelection) {
  // Long enough to be stopped in the middle of its printing.
  rig::sql(site, numbers(3000) +
                     "INSERT INTO description (entity_id, text) SELECT 4, 'Line ' || i FROM n;");
  const std::string design_file = site.read("DESIGN.DB");
  // Both fields are cleared before they are filled, so the same keys work whether or not an
  // earlier run has stored its selection.
  const std::string keys =
      ctrl_backspace + "DEPOT" + one + ctrl_backspace + "CRATE" + enter + escape;
  run("R2201", keys);
  const std::string clean = printed();
  const std::string finished = stored("ADLDS") + stored("ADENT");
  ASSERT_EQ(finished, "DEPOT\nCRATE\n");

  // With a fixed seed the delays are the same in each run of the test; where in its work they
  // catch the program still varies.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> moment(0, 150);
  const std::array<int, 3> stops{SIGINT, SIGTERM, SIGHUP};
  for (int attempt = 0; attempt < 15; ++attempt) {
    // Each attempt starts from the design as it was before the first run, with SHOP stored and no
    // entity.
    site.write("DESIGN.DB", design_file);
    {
      rig::Terminal terminal(site, command("R2201"));
      ASSERT_TRUE(terminal.shows("SHOP"));
      terminal.type(keys);
      std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
      // Fifteen attempts over three signals give each of them five different delays.
      const int stop = stops.at(static_cast<std::size_t>(attempt) % stops.size());
      terminal.process().signal(stop);
      // A report takes Ctrl-Break for a key, and may then wait for more.
      if (stop == SIGINT) terminal.hang_up();
      // The exit code does not matter here, but the program must be gone before the database is
      // examined.
      static_cast<void>(terminal.exit_code());
    }
    EXPECT_EQ(rig::sql(site, "PRAGMA integrity_check;"), "ok\n");
    // The diagram and the entity are stored together or not at all, so DEPOT without CRATE is not
    // accepted.
    EXPECT_THAT(stored("ADLDS") + stored("ADENT"), testing::AnyOf("SHOP\n", finished))
        << "attempt " << attempt;
    // The same keys must work afterwards and print the same text, which a lock or journal that
    // could not be recovered would prevent.
    run("R2201", keys);
    EXPECT_EQ(printed(), clean) << "attempt " << attempt;
  }
}

/// A report program and the keys that have it print.
struct Printing {
  std::string program;
  std::string keys;
};

TEST_F(Reports, AProgramKeepsThePrinterUntilItsExitCodeFollowsItsLastReport) {
  // The dot-matrix printer's codes: ESC @ ESC x 1 to begin, ESC @ at the end; no page length, and
  // no code for the normal style.
  site.set_parameter("PI 027,064,027,120,001");
  site.set_parameter("PX 027,064");
  const std::string begins = "\033@\033x\001-";
  const std::string ends = "\f\033@";
  // After a report on one object the program is back at its form; one on all objects ends it.
  const std::vector<Printing> on_one{{"R2201", one + ctrl_backspace + "PEAR" + enter},
                                     {"R2202", one + ctrl_backspace + "7" + enter}};
  const std::vector<Printing> on_all{{"R2201", all},
                                     {"R2202", all},
                                     {"R2203", "Y" + enter + "Y" + enter},
                                     {"R2206", all},
                                     {"R2207", all}};
  // Holds the printout of each program when it runs with no other, as the measure for the mixed
  // runs. Those on one object have "one " before the program's name, because R2201 and R2202
  // appear in both lists.
  std::map<std::string, std::string> alone;
  for (const Printing& printing : on_one) {
    run(printing.program, printing.keys + escape);
    alone["one " + printing.program] = printed();
  }
  for (const Printing& printing : on_all) {
    run(printing.program, printing.keys);
    alone[printing.program] = printed();
  }
  for (const auto& [name, text] : alone) {
    EXPECT_THAT(text, StartsWith(begins)) << name;
    EXPECT_THAT(text, EndsWith(ends)) << name;
  }
  // If these printouts are wrong, comparing the mixed ones with them would mean nothing.
  ASSERT_FALSE(HasFailure());

  whole_system::for_each_round(3, [&](std::mt19937& dice) {
    site.remove(site.printer());
    const Printing& first = on_one.at(static_cast<std::size_t>(below(dice, 2)));
    whole_system::Run at_form(site, command(first.program), first.keys, true);
    // The form feed ends the report, but the exit code ESC @ has not been sent yet. The program is
    // now at its form and still holds the printer.
    ASSERT_TRUE(within(30s, [&] { return printed().ends_with('\f'); })) << at_form.log();

    std::vector<Printing> others = on_all;
    std::ranges::shuffle(others, dice);
    // Keeps one to three of the shuffled programs, each at most once.
    others.resize(1 + static_cast<std::size_t>(below(dice, 3)));
    std::vector<std::unique_ptr<whole_system::Run>> runs;
    std::string started = first.program + " at its form,";
    for (const Printing& other : others) {
      std::this_thread::sleep_for(std::chrono::milliseconds(below(dice, 30)));
      runs.push_back(std::make_unique<whole_system::Run>(site, command(other.program), other.keys));
      started += " " + other.program;
    }
    SCOPED_TRACE(started);
    // Each one waits for the printer, unless it has got it and printed.
    for (const auto& run : runs) {
      EXPECT_TRUE(within(30s, [&] {
        return run->process().exit_code() ||
               run->log().find("Another report is at the printer") != std::string::npos;
      })) << run->log();
    }
    // Leaving the form sends the exit code and frees the printer for the programs that wait.
    at_form.type(escape);
    const auto ended_well = [](whole_system::Run& run) {
      const auto outcome = whole_system::end_within(30s, run);
      return outcome && outcome->exit_code == 0;
    };
    EXPECT_TRUE(ended_well(at_form));
    for (const auto& run : runs) EXPECT_TRUE(ended_well(*run));

    // The first program's report with its exit code, then each of the others whole.
    const std::string text = printed();
    // The form's report must come first and must include its exit code; another program's text
    // between the two would break the match.
    std::string expected = alone.at("one " + first.program);
    EXPECT_THAT(text, StartsWith(expected));
    std::vector<Printing> left = others;
    // The waiting programs may get the printer in any order, so at each position the text is
    // compared with the printouts not yet found. A match moves on by its full length; with no
    // match the loop stops and the check below reports the place.
    while (expected.size() < text.size()) {
      const auto next = std::ranges::find_if(left, [&](const Printing& other) {
        return text.compare(expected.size(), alone.at(other.program).size(),
                            alone.at(other.program)) == 0;
      });
      if (next == left.end()) break;
      expected += alone.at(next->program);
      left.erase(next);
    }
    // Both parts are needed: nothing may be missing and nothing may be left over. The min keeps
    // substr from throwing when the printout is shorter than the first report.
    EXPECT_TRUE(left.empty() && text == expected)
        << "after " << expected.size() << " bytes of whole reports the printer has:\n"
        << text.substr(std::min(expected.size(), text.size()), 400);
  });
}

}  // namespace
