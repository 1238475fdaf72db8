// Writes a program's code (PROGRAM.wasm) as a script that a page opened from the disk can load,
// where it may not fetch the code itself: the bytes in base64, under the program's name.
//   node web/wasm_script.mjs PROGRAM.wasm PROGRAM.wasm.js PROGRAM

import fs from "node:fs";

const [input, output, name] = process.argv.slice(2);
const code = fs.readFileSync(input).toString("base64");
fs.writeFileSync(output, `(window.QorProgramCode = window.QorProgramCode || {})[${JSON.stringify(name)}] =\n` +
                         `    "${code}";\n`);
