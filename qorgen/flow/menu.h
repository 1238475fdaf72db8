#pragma once
// The category menu: the one choice the applicant makes.

#include "qorgen/flow/category.h"

void DrawMenu();
void RunMenu();
void RunCategory(Category category);
