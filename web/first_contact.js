"use strict";
// What the page offers a newcomer beyond a keyboard and a mouse: the program's own key list, the
// reason for qorgen's black start, the controls reached by Tab with a key that leaves the screen,
// and on a touch screen the keys each program needs, a text field that types into the PC, and
// swipes that look back as the wheel does. It feeds the run as the page's keyboard handler does
// (run.press, run.scroll), so the programs see PC keys only.

// F10 moves the focus from the screen to the page's controls; it never reaches the program.
const kLeaveScreenCode = "F10";

// The on-screen keys of each program: a label, the key's place, its text, Shift for look back.
const kTouchKeys = {
  qorview: [
    ["↑", "ArrowUp"], ["↓", "ArrowDown"], ["Enter", "Enter"], ["Esc", "Escape"],
    ["D delay", "KeyD", "d"], ["M 25/50", "KeyM", "m"], ["any key", "Space", " "],
    ["look back", "PageUp", "", true], ["forward", "PageDown", "", true],
  ],
  qorgen: [
    ["↑", "ArrowUp"], ["↓", "ArrowDown"], ["Enter", "Enter"], ["Esc", "Escape"],
    ["⌫", "Backspace"],
  ],
};

// The key that types `c` on a US keyboard, as the page's keyboard handler would send it.
function keyForCharacter(c) {
  const upper = c.toUpperCase();
  if (upper >= "A" && upper <= "Z") return { code: "Key" + upper, shift: c !== c.toLowerCase() };
  if (c >= "0" && c <= "9") return { code: "Digit" + c, shift: false };
  const others = { " ": ["Space", false], "-": ["Minus", false], ",": ["Comma", false],
                   ".": ["Period", false], "?": ["Slash", true], "!": ["Digit1", true] };
  if (others[c]) return { code: others[c][0], shift: others[c][1] };
  return { code: "", shift: false };  // the layout's text alone
}

function pressOnRun(code, text, shift) {
  if (!run || run.ended) return;
  run.press({ code, modifiers: shift ? kShift : 0, text: text ? text.codePointAt(0) : 0 });
}

// The key list and the touch keys follow the program that runs; called by start().
function showProgramKeys(program) {
  for (const section of document.querySelectorAll("[data-keys-of]")) {
    section.hidden = section.dataset.keysOf !== program;
  }
  const bar = document.getElementById("touch-keys");
  bar.replaceChildren();
  for (const [label, code, text, shift] of kTouchKeys[program] || []) {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = label;
    button.setAttribute("aria-label", label + " key");
    // The screen keeps the focus (and the phone's own keyboard stays closed) while keys are
    // tapped.
    button.addEventListener("pointerdown", (e) => e.preventDefault());
    button.addEventListener("click", () => pressOnRun(code, text, shift));
    bar.appendChild(button);
  }
  document.getElementById("type-text").hidden = program !== "qorgen";
}

// What the page says while a program starts: qorgen's screen stays black at first, as on DOS.
function startingWords(program) {
  return program === "qorgen"
    ? "qorgen is preparing its picture and font: the screen stays black for about 2.6 s, " +
      "as it did on DOS, then the title fades in"
    : program + " is running";
}

// Words for a browser user: the catalogue's hint at a command of the Linux companion is left out.
function pageWords(text) {
  return text.replace(/; `qorart [^`]*` shows it as meant/g, "");
}

// Keys typed into the text field go to the PC one by one, then the field is empty again.
const typeField = document.getElementById("type-field");
typeField.addEventListener("beforeinput", (e) => {
  e.preventDefault();
  if (e.inputType === "deleteContentBackward") {
    pressOnRun("Backspace", "", false);
  } else if (e.inputType === "insertLineBreak") {
    pressOnRun("Enter", "", false);
  } else if (e.data) {
    for (const c of Array.from(e.data)) {
      const key = keyForCharacter(c);
      pressOnRun(key.code, c, key.shift);
    }
  }
});
typeField.addEventListener("keydown", (e) => {
  if (e.key === "Enter") {
    e.preventDefault();
    pressOnRun("Enter", "", false);
  } else if (e.key === "Escape") {
    e.preventDefault();
    pressOnRun("Escape", "", false);
  }
});

// Before the page's own handler: F10 leaves the screen for the first control, and a key pressed
// on a control of the page (Tab among them) is the page's, not the PC's.
window.addEventListener("keydown", (e) => {
  const target = e.target;
  if (e.code === kLeaveScreenCode && !e.shiftKey && !e.ctrlKey && !e.altKey) {
    e.preventDefault();
    e.stopImmediatePropagation();
    document.getElementById("run-qorview").focus();
    return;
  }
  const isControl = target instanceof HTMLButtonElement || target instanceof HTMLAnchorElement ||
                    target instanceof HTMLInputElement;
  if (isControl) e.stopImmediatePropagation();
}, true);

// The buttons that open the file pickers, which are hidden inputs.
for (const button of document.querySelectorAll("[data-opens]")) {
  button.addEventListener("click", () => document.getElementById(button.dataset.opens).click());
}

// A swipe on the screen looks back through the text history as the wheel does: down, back in
// time, three rows a notch for every notch's worth of the finger's way.
const kSwipeNotchPx = 24;
let swipeY = null;
document.getElementById("view").addEventListener("touchstart", (e) => {
  document.body.classList.add("touch");
  if (e.touches.length === 1) swipeY = e.touches[0].clientY;
}, { passive: true });
document.getElementById("view").addEventListener("touchmove", (e) => {
  if (swipeY === null || e.touches.length !== 1 || !run || run.ended) return;
  e.preventDefault();
  const moved = e.touches[0].clientY - swipeY;
  const notches = Math.trunc(moved / kSwipeNotchPx);
  if (notches !== 0) {
    run.scroll(notches);
    swipeY += notches * kSwipeNotchPx;
  }
}, { passive: false });
document.getElementById("view").addEventListener("touchend", () => { swipeY = null; });
if (window.matchMedia("(pointer: coarse)").matches) document.body.classList.add("touch");
