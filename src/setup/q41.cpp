// q41 keeps the stored defaults and connects entities to data stores: q41 PROGRAM-DIRECTORY

#include <array>

#include "setup/q41_selection.h"
#include "support/field_form.h"
#include "support/library.h"

namespace setup {
namespace {

using namespace support;

// Continues the step codes 1 to 24 of q41_selection.cpp, so a failed attach shows a number that
// none of those steps uses.
constexpr int attach_step = 25;

constexpr int defaults_form = 7;
constexpr int not_connected = 65;
constexpr int already_connected = 66;
constexpr int now_disconnected = 67;
constexpr int now_connected = 68;
constexpr int pick_ended = 144;
constexpr int pick_lds = 145;
constexpr int pick_entity = 146;
constexpr int pick_dfd_set = 147;
constexpr int pick_store = 148;

/// Where `now_connected` and `now_disconnected` stand.
constexpr int result_row = 16;
constexpr Frame pick_window{.bottom = 20, .left = 8, .top = 12, .right = 71};

constexpr std::string_view answers = "CD";
constexpr char connect_answer = 'C';
constexpr char no_answer = ' ';

enum Field { lds_field = 1, entity_field, answer_field, dfd_set_field, store_field };

SetList entity_list() { return {"ENTITIES", {{"ENNAME", 1, 8, 30, true}, {"ENREF", 1, 1, 5}}}; }

// Gives FieldForm what differs by field: an editor, a check and a pick list, each chosen by field
// number. The values live in selection_, whose constructor has loaded and checked the stored
// defaults before DF_FORM shows them; only the answer is kept here.
class DefaultsForm : FieldForm {
 public:
  DefaultsForm(Library& library, Design& design)
      : FieldForm(library.forms, defaults_form,
                  FM_LAYOUT("02,04,06,08,10", "30,30,30,30,30", "30,30,01,30,20", "01,01,00,01,01"),
                  {key::f2}),
        picks_(library.picks),
        design_(design),
        selection_(design) {}

  /// Carries out one connection or disconnection after another, until Esc.
  void DF_FORM() {
    show();
    show_values();
    while (fill_in()) {
      // The defaults and the connection are one change, as if each run had the design alone.
      design_.begin_defaults();
      selection_.store_defaults();
      // Shown again because store_defaults may have replaced an entity's reference number by its
      // name.
      show_values();
      // The answer was checked against C and D, so whatever is not C is a disconnection.
      const bool connecting = answer_ == connect_answer;
      const bool carried_out = connecting ? selection_.connect() : selection_.disconnect();
      design_.end_defaults();
      say_what_was_done(connecting, carried_out);
      // The four values stay for the next round, but the answer is blanked, so a further change
      // needs a fresh C or D.
      field_ = answer_field;
      answer_ = no_answer;
    }
  }

 private:
  void show_values() {
    show_field(lds_field, selection_.lds);
    show_field(entity_field, selection_.entity);
    show_field(dfd_set_field, selection_.dfd_set);
    show_field(store_field, selection_.store);
  }

  KeyCode DF_GETLDS() { return edit_name(selection_.lds); }
  KeyCode DF_GETENTITY() { return edit_name(selection_.entity); }
  KeyCode DF_GETANSWER() { return edit_choice(answer_, answers); }
  KeyCode DF_GETDFD() { return edit_name(selection_.dfd_set); }
  KeyCode DF_GETSTORE() { return edit_text(selection_.store); }

  KeyCode edit() override {
    // Stands in the order of Field, which counts from 1: store_field is 5 and picks index 4,
    // DF_GETSTORE. A new field needs its editor at the same place here.
    constexpr std::array editors{&DefaultsForm::DF_GETLDS, &DefaultsForm::DF_GETENTITY,
                                 &DefaultsForm::DF_GETANSWER, &DefaultsForm::DF_GETDFD,
                                 &DefaultsForm::DF_GETSTORE};
    const KeyCode code = (this->*editors.at(static_cast<std::size_t>(field_ - 1)))();
    // Comes after the editor returns, so the last result stays readable while the user is still in
    // the field.
    forms_.FM_CLEARLINE(result_row);
    return code;
  }

  Refusal check(int field) override {
    if (field == lds_field) return selection_.DF_CHECKLDS();
    if (field == entity_field) return selection_.DF_CHECKENTITY();
    if (field == answer_field) return RP_CHECKCHAR(answer_, answers);
    if (field == dfd_set_field) return selection_.DF_CHECKDFD();
    const Refusal refusal = selection_.DF_CHECKSTORE();
    // An accepted reference has become the store's name, so the field is drawn again; after a
    // refusal the text is as it was typed.
    show_field(store_field, selection_.store);
    return refusal;
  }

  bool RP_PICKOBJECT() override {
    if (field_ == lds_field) return pick(pick_lds, lds_diagram_list(), selection_.lds);
    if (field_ == entity_field) return pick(pick_entity, entity_list(), selection_.entity);
    if (field_ == answer_field) return false;
    if (field_ == dfd_set_field) return pick(pick_dfd_set, dfd_set_list(), selection_.dfd_set);
    if (!pick(pick_store, data_store_list(), selection_.store)) return false;
    // A picked text is a name. Without this call, one that equals another store's reference could
    // be taken for that other store by the next check.
    selection_.name_store(selection_.store);
    return true;
  }

  // The value passed must be the one that field_ stands for, since the choice is shown in that
  // field. Without a choice the value stays as it was and the result is false; the closing message
  // appears either way.
  bool pick(int prompt, const SetList& list, std::string& value) {
    forms_.FM_MESSAGE(prompt);
    const auto chosen = pick_from(picks_, pick_window, list);
    forms_.FM_MESSAGE(pick_ended);
    if (!chosen) return false;
    value = *chosen;
    show_field(field_, value);
    return true;
  }

  void say_what_was_done(bool connecting, bool carried_out) {
    if (carried_out) {
      forms_.FM_MESSAGE(connecting ? now_connected : now_disconnected);
    } else {
      forms_.FM_ERROR(connecting ? already_connected : not_connected);
    }
  }

  Picks& picks_;
  Design& design_;
  Selection selection_;
  char answer_ = no_answer;
};

int DF_MAIN(host::Machine& machine, const host::Arguments& arguments) {
  // Declared before design, which uses its forms and so has to be destroyed first.
  Library library(machine, calderway);
  library.start(CO_WORD(read_command_tail(machine, arguments, "PROGLIST"), 1));
  Design design(machine, library.forms);
  design.require(design.DML_ATTACH(), attach_step);
  DefaultsForm(library, design).DF_FORM();
  return 0;
}

}  // namespace
}  // namespace setup

int main(int argc, char** argv) { return host::run_program(argc, argv, setup::DF_MAIN); }
