/*
 * Keeps each pick list as a request in a shared memory block and starts a separate pick program to
 * show it. The setters change the request there, and the program is told its address on the
 * command line. After the run the key and the result are read from the same block, so nothing
 * about the list itself is held in PickList but the two addresses.
 */
#include "support/gi000_picks.h"

namespace support {

void Picks::GI_INIT(std::string_view program_directory, PickAttributes attributes) {
  directory_ = program_directory;
  attributes_ = attributes;
}

PickList Picks::GI_NEW() {
  const auto address = blocks_.allocate(PickRequest::size);
  if (!address) return {*this, nil, nil};
  PickRequest request;
  request.window = windows_.DW_NEW();
  if (request.window == nil) {
    // Without a window the block goes back at once, so a list starts with both or with neither.
    blocks_.release(*address);
    return {*this, nil, nil};
  }
  write_pick_request(blocks_, *address, request);
  return {*this, *address, request.window};
}

template <typename Change>
void PickList::change(Change change) {
  if (request_ == nil) return;
  // The request is read afresh for each change, so what a pick program has written into it is
  // carried along and not overwritten with older values.
  PickRequest request = read_pick_request(picks_.blocks_, request_);
  change(request);
  write_pick_request(picks_.blocks_, request_, request);
}

void PickList::GI_SETWINDOW(Frame frame) {
  change([&](PickRequest& request) {
    request.frame = frame;
    // The colours are copied at this moment, so GI_INIT has to come before this call.
    request.attributes = picks_.attributes_;
    request.window_changed = true;
  });
}

void PickList::GI_SETSOURCE(PickKind kind, std::string_view source) {
  change([&](PickRequest& request) {
    request.kind = kind;
    request.source = source;
    // This undoes earlier columns, texts, selection and keys, so the source has to be set before
    // any of them.
    request.columns.clear();
    request.texts.clear();
    request.result.text.clear();
    request.keys = {key::enter, key::escape};
    request.list_changed = true;
  });
}

void PickList::GI_ADDCOLUMN(const PickColumn& column) {
  change([&](PickRequest& request) { request.columns.push_back(column); });
}

void PickList::GI_ADDTEXT(const PickText& text) {
  change([&](PickRequest& request) { request.texts.push_back(text); });
}

void PickList::GI_SETSELECTION(std::string_view text) {
  change([&](PickRequest& request) {
    request.result.text = text;
    request.list_changed = true;
  });
}

void PickList::GI_SETKEYS(const KeySet& keys) {
  change([&](PickRequest& request) { request.keys = keys; });
}

Picked PickList::GI_PICK() {
  // With Esc preset, a program that leaves the key alone counts as a cancelled pick.
  const KeyCode code = GI_RUNKEY(key::escape);
  if (code == key::escape) return {};
  return {code, read_pick_request(picks_.blocks_, request_).result};
}

KeyCode PickList::GI_RUNKEY(KeyCode key) {
  // GI_RUN reads the request without asking for nil, so a nil list has to be turned away here.
  if (request_ == nil) return key::escape;
  change([&](PickRequest& request) { request.key = key; });
  return GI_RUN();
}

KeyCode PickList::GI_RUN() {
  Screen& screen = picks_.screen_;
  // This relies on the order of PickKind: kinds up to file_extension go to VOK, later ones to VOM.
  const bool files = read_pick_request(picks_.blocks_, request_).kind <= PickKind::file_extension;
  const std::string program = picks_.directory_ + (files ? "\\VOK.EXE" : "\\VOM.EXE");

  screen.DS_SAVECURSOR();
  const auto ended = picks_.programs_.EX_RUN(program, pick_command_tail(request_));
  screen.DS_RESTORECURSOR();
  if (screen.cursor_visible()) screen.DS_SHOWCURSOR();
  return ended ? read_pick_request(picks_.blocks_, request_).key : key::escape;
}

void PickList::GI_CLOSE() {
  picks_.windows_.DW_CLOSE(window_);
  change([](PickRequest& request) { request.window_changed = true; });
}

void PickList::GI_FREE() {
  picks_.windows_.DW_FREE(window_);
  if (request_ != nil) picks_.blocks_.release(request_);
  request_ = nil;
}

}  // namespace support
