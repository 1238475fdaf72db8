#pragma once
// The form pages: one question at a time, each answer into its slot of the AnswerStore.

void PersonalPage();
void AnsiPage();
void VgaPage();
void MusicPage();
void CodingPage();
void NotesPage();
