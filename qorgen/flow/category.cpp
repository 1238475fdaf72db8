// The categories and the name part of each one's application file.

#include "qorgen/flow/category.h"

std::string_view CategoryFileName(Category category) {
  switch (category) {
    case Category::kAnsi:
      return "qora.nsi";
    case Category::kVga:
      return "qor.vga";
    case Category::kMusic:
      return "qorm.usi";
    case Category::kCoding:
      return "qorc.ode";
  }
  return "qora.nsi";
}
