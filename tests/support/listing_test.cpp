/*
 * Tests the printing of reports: control codes, alignment, cancelling, and what happens when the
 * printer stops. A report goes through LP_SETUP, LP_START, the printing calls and LP_ENDREPORT,
 * and the bytes in the printer's file are then compared with those expected. A fault stops the
 * printer at a chosen byte, and keys typed ahead answer the question that follows.
 */
#include "workplace.h"

namespace {

using namespace support;
using namespace std::string_literals;
using rig::key::enter;
using rig::key::escape;
using testing::HasSubstr;

struct ListingTest : testing::Test, Workplace {
  void begin_report(const std::string& parameters) {
    // Written first, because LP_SETUP needs the parameter file.
    site.write(site.programs() / "PARAMS.DAT", parameters);
    listing.LP_SETUP("BL");
    listing.LP_START();
  }

  std::string printed() const { return site.read(site.printer()); }

  // Fails a single write, once that many bytes have gone out, so that a second attempt gets
  // through.
  static rig::FaultRule off_line_after(long bytes) {
    return {.call = rig::Call::write,
            .file = "printer",
            .after = bytes,
            .by_bytes = true,
            .error = EAGAIN,
            .once = true};
  }

  Listing& listing = library.listing;
};

TEST_F(ListingTest, WithoutAPointerFileUsesTheBuiltInCodes) {
  listing.LP_SETUP("NONE");
  listing.LP_START();
  listing.LP_NEWPAGE();
  // The codes come in an order of their own, condensed, bold, underline, whatever the order of the
  // list, and are undone after the text.
  listing.LP_TEXTAT(3, "a", {Style::underline, Style::bold, Style::condensed});
  listing.LP_CHARAT(1, 'b', {Style::expanded, Style::double_strike});
  listing.LP_INTAT(1, 7, 2, {Style::normal});
  // Of the 66 line ends 65 are printed, the text after them is dropped, and one form feed ends the
  // report.
  listing.LP_NEWLINES(66);
  listing.LP_TEXT("dropped");
  listing.LP_ENDREPORT();
  listing.LP_FINISH();
  EXPECT_EQ(printed(),
            "\033@\033CB\033P  \017\033E\033-\1a\022\033F\033-\0\033W\1\033Gb"
            "\033W\0\033H\033P 7"s +
                rig::dos(std::string(65, '\n')) + "\f");
  EXPECT_EQ(listing.state().page_number, 2);
  EXPECT_EQ(listing.state().listing_title, "");
}

TEST_F(ListingTest, TakesItsCodesFromTheParameterFileAndBuildsInWhatIsLacking) {
  site.write("BL.PTR", "C:\\PROGRAMS\n\n" + std::string(45, 't') + "\n");
  // The last line that starts with PI in capitals wins, whatever its third character: 066 is B,
  // and 323 - 256 = 67 is C. PC 000 leaves the width at 80, and the empty TF sends no form feed.
  begin_report(
      "PI 065\nPIx066,323\npi 068\nPX 033\nPL 072\nPC 000\nPT Y\nTF\n"
      "BO 048,049,050,051,052,053,054,055,056,057,058,\n");
  listing.LP_TEXTAT(1, "a", {Style::bold, Style::underline});
  listing.LP_NEWLINE();
  listing.LP_ENDREPORT();
  listing.LP_FINISH();
  EXPECT_EQ(printed(), "BC\033CH0123456789:a\r\n!");
  EXPECT_EQ(listing.state().page_columns, 80);
  EXPECT_EQ(listing.state().listing_title, std::string(40, 't'));

  site.write("BL.PTR", "C:\\GONE\n");
  EXPECT_EQ(rig::exit_code_of([&] { listing.LP_SETUP("BL"); }), 1);
  EXPECT_EQ(machine.row(1), "? Error: File not found: C:\\GONE\\PARAMS.DAT");
}

TEST_F(ListingTest, AlignsInFieldsThatEndWithThePage) {
  begin_report("PI\nPC 020\nPL 002\n");
  listing.LP_ALIGN("ab", 4, Alignment::left);
  listing.LP_ALIGN("cd", 4, Alignment::right);
  listing.LP_ALIGN("ef", 5, Alignment::centre);
  // The fields before it take 4 + 4 + 5 = 13 of the 20 columns, so this one is cut to 7 and the
  // next gets none.
  listing.LP_ALIGN("0123456789", 10, Alignment::right);
  listing.LP_ALIGN("none", 10, Alignment::centre);
  listing.LP_NEWLINE();
  EXPECT_FALSE(listing.LP_NEEDLINES(1));
  // A negative width aligns to the left, and a number too wide for its field is printed in full.
  listing.LP_INT(-5, -4);
  listing.LP_INT(123456, 2);
  EXPECT_TRUE(listing.LP_NEEDLINES(2));
  listing.LP_ENDREPORT();
  EXPECT_EQ(printed(), "ab    cd ef  0123456\r\n-5  123456\f");
}

TEST_F(ListingTest, EscCancelsUntilTheNextReport) {
  begin_report("PI\nPC 041\nPL 006\n");
  listing.LP_NEWLINES(2);
  machine.keyboard().store(host::key_of('x'));
  EXPECT_FALSE(listing.LP_CHECKCANCEL());
  // Esc counts even when another key was typed after it.
  machine.keyboard().store(host::keys::escape);
  machine.keyboard().store(host::key_of('x'));
  EXPECT_TRUE(listing.LP_CHECKCANCEL());
  listing.LP_CANCEL();
  const std::string stars(41, '*');
  EXPECT_EQ(printed(), rig::dos("\n\n\f\n\n" + stars +
                                "\n****    Report cancelled by user    *****\n" + stars + "\n\f"));
  EXPECT_TRUE(listing.LP_CHECKCANCEL());
  listing.LP_START();
  EXPECT_FALSE(listing.LP_CHECKCANCEL());
}

TEST(ListingRetry, LosesAndDoublesNoByteWhereverThePrinterStops) {
  const std::string expected = "\033@\033CB\033Pfirst\r\nsecond\f";
  // The printer stops once before each of the 21 bytes, each time in a new Workplace. The x is no
  // answer to the question; Enter is.
  for (long bytes = 0; bytes < std::ssize(expected); ++bytes) {
    Workplace place;
    const rig::Fault fault(place.site, ListingTest::off_line_after(bytes));
    place.machine.type("x" + enter);
    Listing& listing = place.library.listing;
    listing.LP_SETUP("NONE");
    listing.LP_START();
    listing.LP_TEXT("first");
    listing.LP_NEWLINE();
    listing.LP_TEXT("second");
    listing.LP_ENDREPORT();
    EXPECT_EQ(place.site.read(place.site.printer()), expected) << bytes;
    EXPECT_EQ(place.machine.log(),
              "Please check the printer  (◄┘ - Continue/Esc - Output to screen)\n");
    EXPECT_EQ(place.machine.row(22), "");
  }
}

TEST_F(ListingTest, AsksAboutTheBufferedEndOfALongReport) {
  const std::string text(40000, 'x');
  begin_report("PI\nTF 033\n");
  listing.LP_TEXT(text);
  // Set only after the long text was handed over, so the fault strikes a later write, and still
  // nothing may be lost or doubled.
  const rig::Fault fault(site, off_line_after(2));
  machine.type(enter);
  listing.LP_TEXT("last");
  listing.LP_ENDREPORT();
  EXPECT_THAT(machine.log(), HasSubstr("Please check the printer"));
  EXPECT_EQ(printed(), text + "last!");
}

TEST_F(ListingTest, GoesOnOnTheScreenAtTwentyLinesAPage) {
  library.screen.DS_WRITESTRING({9, 9}, 30, "the form");
  const rig::Fault fault(site, off_line_after(4));
  // Esc sends the report to the screen, Enter turns the full page, and the last Esc answers the
  // prompt at the end of the report and cancels.
  machine.type(escape + enter + escape);
  begin_report("PI 062\nPX 033\n");
  listing.LP_TEXT("heading");
  listing.LP_TEXTAT(75, "0123456789", {Style::bold});
  EXPECT_EQ(machine.row(0), "  OUTPUT REDIRECTED FROM PRINTER");
  // From column 75 five characters fit, and the arrow in column 80 marks the rest as cut off.
  EXPECT_EQ(machine.row(2), host::pad_right("heading", 74) + "01234►");
  EXPECT_EQ(attribute({2, 0}), 102);
  EXPECT_EQ(attribute({2, 74}), 105);
  // From row 2 this leads to row 21, the last of the twenty lines.
  listing.LP_NEWLINES(19);
  listing.LP_TEXT("last");
  EXPECT_EQ(machine.row(21), "last");
  EXPECT_TRUE(listing.LP_NEEDLINES(2));
  EXPECT_THAT(machine.log(), HasSubstr("last\n ◄┘ to continue\n"));
  EXPECT_EQ(machine.row(2) + machine.row(21) + machine.row(23), "");
  EXPECT_FALSE(listing.LP_CHECKCANCEL());

  listing.LP_TEXT("more");
  listing.LP_ENDREPORT();
  EXPECT_TRUE(listing.LP_CHECKCANCEL());
  EXPECT_EQ(machine.row(0) + machine.row(9), "         the form");
  listing.LP_FINISH();
  // The printer took four bytes, the code 062 and "hea", before it stopped.
  EXPECT_EQ(printed(), ">hea");
  listing.LP_START();
  EXPECT_EQ(listing.state().lines_per_page, 66);
}

}  // namespace
