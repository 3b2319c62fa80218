/*
 * Starts MORBIT, TRELLISK and MERIDOC as programs in an installation of the sample design and
 * checks what they leave behind. MORBIT U makes HALVORNE.001 from VEP.XMT, so it has to run before
 * TRELLISK, and MERIDOC comes last. One test follows the sample to the text of APPL.XMT; the other
 * makes the first two programs fail and expects exit code 1 with a telling message.
 */
#include <string>

#include "rig/rig.h"

namespace {

using testing::HasSubstr;

TEST(Translation, TheShippedModelsTakeTheSampleAllTheWay) {
  const rig::Installation site;
  // Its presence, not its content, makes MERIDOC keep its work files; otherwise APPL.XMT would be
  // gone before it is read below.
  site.write("DEBUG.XMT", "");
  ASSERT_EQ(site.run({"MORBIT", "U"}).exit_code, 0);
  ASSERT_EQ(site.run({"TRELLISK"}).exit_code, 0);
  const rig::Outcome outcome = site.run({"MERIDOC"}, "s");
  ASSERT_EQ(outcome.exit_code, 0);
  EXPECT_THAT(outcome.log, testing::Not(HasSubstr("WARNING:")));
  // The numbers in a /RESPONSE-TABLE fit the positions under /RESPONSES: 1 2 4 for MAIN-MENU are
  // NEW-ORDER, FIND-BOOK and SIGN-OFF.
  EXPECT_EQ(site.read("APPL.XMT"),
            rig::dos("/TOOL VEPA\n"
                     "/APPL ADD HBORDERS 1 10 \n"
                     "\tHarbour Books Order Processing  \n"
                     "/GLOBAL-RECORDS\n"
                     "\tSESSION-STATE 1  \n"
                     "\t  CURRENT-CUSTOMER 1  \n"
                     "/EOG\n"
                     "/RESPONSES \n"
                     "\t   NEW-ORDER LOCAL '1' ORDER-ENTRY  /\n"
                     "\t FIND-BOOK LOCAL '2' BOOK-ENQUIRY  /\n"
                     "\t GO-BACK GLOBAL '3' MAIN-MENU  /\n"
                     "\t SIGN-OFF GLOBAL * QUIT  \n"
                     "/FUNCTIONS\n"
                     "\t   MAIN-MENU MENU  \n"
                     "\t\t  /RESPONSE-TABLE    1    2    4  /EOR \n"
                     "/MENU Y \n"
                     "'Harbour Books'\n"
                     "'Take a new order'\n"
                     "'Look up a book'\n"
                     "'Sign off'\n"
                     "/\n"
                     "\tORDER-ENTRY DIALOG HBORDDLG \n"
                     "\t\t  /RESPONSE-TABLE    2    3  /EOR \n"
                     "\t\t  /USING-RECORDS CUSTOMER SALES-ORDER ORDER-LINE  /EOU/\n"
                     "\tBOOK-ENQUIRY PROGRAM HBBOOKEQ \n"
                     "\t\t  /RESPONSE-TABLE    3  /EOR \n"
                     "\t\t  /USING-RECORDS BOOK  /EOU\n"
                     "/TASKS  HBMENU MAIN-MENU \n"
                     "\t   HBORDER ORDER-ENTRY \n"
                     "/EOT \n"
                     "/TOOL VEPG\n"
                     "/DIALOG HBORDDLG 1 \n"
                     "    MAP IS HBORDMAP \n"
                     "    RECORD IS CUSTOMER \n"
                     "    RECORD IS ORDER-LINE \n"
                     "    ON ENTER PROCESS IS CHECK-STOCK \n"
                     ". \n"
                     "/TOOL MAPPING\n"
                     "/MAP HBORDMAP 1 \n"
                     "/LABEL 01 30 'Harbour Books: new order' \n"
                     "/LABEL 04 02 'Customer' \n"
                     "/FIELD 04 14 CUSTOMER CUSTOMER-NUMBER \n"
                     "/LABEL 06 02 'ISBN' \n"
                     "/FIELD 06 14 ORDER-LINE ISBN \n"
                     "/LABEL 07 02 'Quantity' \n"
                     "/FIELD 07 14 ORDER-LINE QUANTITY-ORDERED \n"));
}

TEST(Translation, TheStandInsFailWithAMessage) {
  rig::Installation site;
  const auto expect_failure = [&](const rig::Command& command, const char* message) {
    const rig::Outcome outcome = site.run(command);
    EXPECT_EQ(outcome.exit_code, 1) << message;
    EXPECT_THAT(outcome.log, HasSubstr(message));
  };
  expect_failure({"MORBIT"}, "Usage: MORBIT U");
  // Each fault lasts for one pass, so reading and writing fail separately and later calls run
  // undisturbed.
  for (const rig::Call call : {rig::Call::read, rig::Call::write}) {
    const rig::Fault fault(site, {call});
    expect_failure({"MORBIT", "U"}, "MORBIT: cannot");
  }
  // MORBIT has not succeeded yet at this point, so there is no HALVORNE.001.
  expect_failure({"TRELLISK"}, "cannot find HALVORNE.001");

  // A remark and a blank line are valid input to MORBIT but yield no data, and it is TRELLISK that
  // objects.
  site.write("VEP.XMT", "* Only a remark\r\n\r\n");
  EXPECT_EQ(site.run({"MORBIT", "U"}).exit_code, 0);
  expect_failure({"TRELLISK"}, "HALVORNE.001 is empty");

  site.remove("VEP.XMT");
  expect_failure({"MORBIT", "U"}, "cannot read VEP.XMT");
}

}  // namespace
