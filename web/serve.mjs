// Serves the built page folder on http://127.0.0.1:8000 (or the port given), as any static web
// server would: files only, below the folder, with their types.
//   node web/serve.mjs FOLDER [PORT]

import fs from "node:fs";
import http from "node:http";
import path from "node:path";

const root = fs.realpathSync(process.argv[2] || ".");
const port = Number(process.argv[3] || 8000);
const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".png": "image/png" };

const server = http.createServer((request, response) => {
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
  } catch {
    response.writeHead(400).end();
    return;
  }
  if (name.endsWith("/")) name += "index.html";
  const file = path.join(root, path.normalize(name));
  if (!file.startsWith(root + path.sep) || request.method !== "GET") {
    response.writeHead(404).end();
    return;
  }
  fs.readFile(file, (error, bytes) => {
    if (error) {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    response.end(bytes);
  });
});
// Port 0 takes any free port; the address printed is the one listened on.
server.listen(port, "127.0.0.1", () => {
  console.log(`The QOR page is on http://127.0.0.1:${server.address().port}/ (Ctrl+C stops the server)`);
});
