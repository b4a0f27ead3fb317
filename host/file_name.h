#ifndef MESHPROPS_HOST_FILE_NAME_H
#define MESHPROPS_HOST_FILE_NAME_H

// The file name argument of an entry point, as zero-terminated text.
//
//   FileNameArgument name;
//   const FileNameRefusal refusal = name.read(prhs[0], messages);
//   if (refusal.identifier == nullptr) use (name.text());
//
// read accepts a character array of one row, and an empty character array
// of any shape (the empty name, which names no file). It refuses, with
// "MATLAB:mexcpp:type":
//   anything that is not a character array, or one of several rows
//                                       (messages.notText);
//   a name that holds a NUL character   (messages.holdsNul).
// It gives "MATLAB:nomem", "Out of memory.", when the host cannot make the
// text. Every character becomes at least one byte of the text, so a text
// shorter than the array's character count holds a NUL. (A host that
// writes several bytes for some characters can hide a NUL after them; the
// name then ends at the NUL.)
//
// The text comes from mxArrayToString and the owner releases it with
// mxFree when it is destroyed, so that whichever way the entry point ends
// it is released: entry points destroy the owner before they raise an
// error, since a real host's error operation may not unwind the stack.

#include <cstring>

#include "mex_api.h"

struct FileNameMessages {
  const char* notText;
  const char* holdsNul;
};

struct FileNameRefusal {
  const char* identifier = nullptr;  // null when the name was accepted
  const char* message = nullptr;
};

class FileNameArgument {
 public:
  FileNameArgument() = default;
  ~FileNameArgument() {
    if (text_ != nullptr) mxFree(text_);
  }
  FileNameArgument(const FileNameArgument&) = delete;
  FileNameArgument& operator=(const FileNameArgument&) = delete;

  FileNameRefusal read(const mxArray* array, const FileNameMessages& messages) {
    if (!mxIsChar(array)) return {"MATLAB:mexcpp:type", messages.notText};
    const std::size_t characters = mxGetNumberOfElements(array);
    if (characters != 0 && mxGetM(array) != 1) return {"MATLAB:mexcpp:type", messages.notText};
    text_ = mxArrayToString(array);
    if (text_ == nullptr) {
      // A host may hand out no text for no characters.
      if (characters == 0) return {};
      return {"MATLAB:nomem", "Out of memory."};
    }
    if (std::strlen(text_) < characters) return {"MATLAB:mexcpp:type", messages.holdsNul};
    return {};
  }

  // The name; empty before read and for an empty array.
  const char* text() const { return text_ != nullptr ? text_ : ""; }

 private:
  char* text_ = nullptr;
};

#endif
