/*
 * Feeds damaged files, message sources, shared blocks and key scripts to the support library and
 * requires an orderly end. The run helper starts a library on a fresh machine, does the work and
 * accepts exit codes 0 to 2. The file tests go through mutate_file, which writes one damaged
 * version after another and calls run for each.
 */
#include "host/strings.h"
#include "rig/rig.h"
#include "support/library.h"
#include "support/message_source.h"

namespace {

using namespace support;

/// A program's life in the test process; it may stop early, but only in an orderly way.
void run(const rig::Installation& site, const std::string& keys,
         const std::function<void(Library&)>& work) {
  rig::LocalMachine machine(site, keys);
  Library library(machine, calderway);
  const auto code = rig::exit_code_of([&] {
    library.start("C:\\PROGRAMS");
    work(library);
  });
  // Work that returns without an exit gives no code and counts as 0.
  EXPECT_THAT(code.value_or(0), testing::AnyOf(0, 1, 2));
}

void mutate_file(const std::string& name, const std::function<void(Library&)>& work) {
  const rig::Installation site;
  rig::for_each_mutation(site.read(name), [&](const std::string& damaged) {
    site.write(name, damaged);
    run(site, "", work);
    // The printer's output is removed so that it does not pile up from one mutation to the next.
    site.remove(site.printer());
    // The program must leave even a damaged input file as it found it.
    EXPECT_EQ(site.read(name), damaged);
  });
}

// Shared by the tests of the parameter file and the pointer file. The report is cancelled after
// one line, so its early end is covered too.
void print_report(Library& library) {
  library.listing.LP_SETUP("BL");
  library.listing.LP_START();
  library.listing.LP_TEXTAT(5, library.listing.state().listing_title, {Style::bold});
  library.listing.LP_CANCEL();
  library.listing.LP_FINISH();
}

TEST(FormsFuzz, MessageFile) {
  mutate_file("../PROGRAMS/MSFILE.BL", [](Library& library) {
    for (int number = 1; number <= message_count; ++number) library.forms.FM_MESSAGE(number);
    library.messages.MS_ASK(1);
  });
}

TEST(FormsFuzz, ParameterFile) { mutate_file("../PROGRAMS/PARAMS.DAT", print_report); }
TEST(FormsFuzz, PointerFile) { mutate_file("BL.PTR", print_report); }

TEST(FormsFuzz, MessageSource) {
  // The sample holds colours, a template and a message with keys, windows and answers, so damage
  // can strike each of these forms.
  const std::string sound =
      "colour text 10\ncolour key 5\ntemplate note\n clear-row 22\n 22 key| $ [◄┘]\n $\n"
      "message 7 remark\n note bell\n clear-window 1 2 3 4 key\n answers 3\n 23|[[a] [b]\n |c\n";
  rig::for_each_mutation(sound, [](const std::string& damaged) {
    const auto lines = host::words(damaged, "\n");
    try {
      // Source that still compiles must give whole records of 52 bytes; source that does not must
      // name a line, counted from 1.
      EXPECT_EQ(compile_messages({lines.begin(), lines.end()}).size() % 52, 0);
    } catch (const MessageSourceError& error) {
      EXPECT_GT(error.line, 0);
    }
  });
}

TEST(FormsFuzz, PickBlocks) {
  const rig::Installation site;
  run(site, "", [](Library& library) {
    host::SharedBlocks& blocks = library.machine.blocks();
    PickList list = library.picks.GI_NEW();
    list.GI_SETWINDOW({.bottom = 9, .left = 8, .top = 2, .right = 71});
    list.GI_SETSOURCE(PickKind::file_extension, "PTR");
    list.GI_ADDCOLUMN({"ITEM", 1, 1, 30, true});
    const PickRequest sound = read_pick_request(blocks, list.address());
    library.windows.DW_OPEN(sound.window, sound.frame, 7);

    const auto damage = [&](host::FarAddress block, std::size_t size) {
      // The sound request is kept here because the damage and the program both write to it. It is
      // put back after each round, so damage to the request does not add up.
      const std::string request = blocks.read(list.address(), PickRequest::size);
      rig::for_each_mutation(blocks.read(block, size), [&](const std::string& damaged) {
        blocks.write(block, damaged);
        library.windows.DW_WRITE(sound.window, {1, 1}, 7, "text");
        library.windows.DW_SCROLL(sound.window, Scroll::up, 7);
        // End and Enter wait in the keyboard before the program starts, so a list that does open
        // can be closed. Keys left over are flushed afterwards.
        library.machine.keyboard().store(host::keys::end);
        library.machine.keyboard().store(host::keys::enter);
        const auto status =
            library.programs.EX_RUN("C:\\PROGRAMS\\VOK.EXE", pick_command_tail(list.address()));
        EXPECT_THAT(*status, testing::AnyOf(0, 1, 2));
        library.forms.FM_FLUSHKEYS();
        list.GI_CLOSE();
        blocks.write(list.address(), request);
      });
    };
    damage(sound.window, 8);
    // The first 64 bytes get a pass of their own before the whole request is damaged.
    damage(list.address(), 64);
    damage(list.address(), PickRequest::size);
  });
}

TEST(FormsFuzz, Keys) {
  const rig::Installation site;
  rig::for_each_key_script("123456|1.5|-7|a b|y", [&](const std::string& keys) {
    run(site, keys, [](Library& library) {
      Forms& forms = library.forms;
      const KeySet exit{key::enter, key::escape, key::up, key::down, key::tab};
      TextInput text{.value = std::string(40, 'N')};
      // The loop has no end of its own; it stops when a call leaves the program, and run takes the
      // exit code.
      for (;;) {
        text = forms.FM_GETNAME({24, 60}, exit, text.value, text.position);
        // Value and cursor position pass from one field to the next, whose size differs, so a
        // position may lie outside what the new field expects.
        text = forms.FM_GETTEXT({2, 0}, exit, 1, text.value, text.position);
        forms.FM_GETINT({3, 0}, exit, 25, -1, text.position);
        forms.FM_GETREAL({4, 0}, exit, 60, text.value, 0, 10, 0);
        FieldEditor(library.screen, library.keyboard).ED_GETWORD({{5, 0}, 6, 7}, {1, 9}, exit, 0);
        forms.FM_CONFIRMDELETE(text.value);
      }
    });
  });
}

}  // namespace
