// The online message field's owner: the prompt text that holds the field, empty while it is free.
#pragma once

#include <string>
#include <string_view>

std::u16string& OnlinePromptOwner();
// For a few seconds the field says this in place of its prompt's text (why a click was refused); its buttons stay.
void ShowFieldNote(std::u16string_view text);
// The note while it is within its time, else nothing.
std::u16string_view FieldNoteUp();
// The note goes before its time: what it said no longer holds.
void ClearFieldNote();
