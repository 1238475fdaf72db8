#pragma once
// The catalogue for a DOS directory of the PC's (a folder, a pack, a set of files) that has
// none: the catalogue writer over its entries, each file read once, a block at a time, so a pack
// is read from start to end once and no file is held whole.

#include "pc/dos_directory.h"
#include "qorart/catalogue/catalogue_writer.h"

namespace qorart {

CatalogueFile MakeDirectoryCatalogue(pc::DosDirectory& directory);

}  // namespace qorart
