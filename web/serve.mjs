// Serves the built page folder on http://127.0.0.1:8000 (or the port given), as any static web
// server would: files only, below the folder, with their types; compressed (brotli, else gzip)
// for a browser that takes it, each file compressed once for as long as it stays the same.
//   node web/serve.mjs FOLDER [PORT]

import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import zlib from "node:zlib";

const root = fs.realpathSync(process.argv[2] || ".");
const port = Number(process.argv[3] || 8000);
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".png": "image/png",
  ".wasm": "application/wasm",
};
// Pictures are compressed already.
const compressible = new Set([".html", ".js", ".wasm"]);

// file -> { mtimeMs, size, br, gzip }
const compressed = new Map();
function compressedBytes(file, stat, bytes, encoding) {
  let entry = compressed.get(file);
  if (!entry || entry.mtimeMs !== stat.mtimeMs || entry.size !== stat.size) {
    entry = { mtimeMs: stat.mtimeMs, size: stat.size };
    compressed.set(file, entry);
  }
  if (!entry[encoding]) {
    entry[encoding] = encoding === "br"
        ? zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 9 } })
        : zlib.gzipSync(bytes, { level: 9 });
  }
  return entry[encoding];
}

function acceptedEncoding(request, extension) {
  if (!compressible.has(extension)) return null;
  const accepted = String(request.headers["accept-encoding"] || "").split(",")
                       .map((part) => part.trim().split(";")[0]);
  if (accepted.includes("br")) return "br";
  if (accepted.includes("gzip")) return "gzip";
  return null;
}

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
  fs.stat(file, (statError, stat) => {
    if (statError || !stat.isFile()) {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
        return;
      }
      const extension = path.extname(file);
      const headers = { "Content-Type": types[extension] || "application/octet-stream" };
      if (compressible.has(extension)) headers["Vary"] = "Accept-Encoding";
      const encoding = acceptedEncoding(request, extension);
      if (encoding) {
        headers["Content-Encoding"] = encoding;
        bytes = compressedBytes(file, stat, bytes, encoding);
      }
      response.writeHead(200, headers);
      response.end(bytes);
    });
  });
});
// Port 0 takes any free port; the address printed is the one listened on.
server.listen(port, "127.0.0.1", () => {
  console.log(`The QOR page is on http://127.0.0.1:${server.address().port}/ (Ctrl+C stops the server)`);
});
