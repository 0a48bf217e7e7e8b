// Writes the help document the page carries for F1: every language's page of data/help and
// the pictures in it, drawn by the page's own build (help_pictures.js, the frames feeder-export
// draws for the same options) and encoded as PNG here, as a script for the page's module.
//
//   node embed_help.mjs OUTPUT.js HELP_SOURCE_FOLDER HELP_PICTURES.js "NAME|OPTIONS"...
//
// OPTIONS are feeder-export's, as cmake/HelpPictures.cmake lists them. The pages keep their
// "../img/NAME.png" sources; the page puts the pictures in when it shows one.
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { deflateSync } from "node:zlib";

const [output, helpFolder, drawer, ...pictures] = process.argv.slice(2);
if (!output || !helpFolder || !drawer) {
  console.error("usage: node embed_help.mjs OUTPUT.js HELP_SOURCE_FOLDER HELP_PICTURES.js NAME|OPTIONS...");
  process.exit(2);
}
const kWidth = 600, kHeight = 400;

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function Crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function Chunk(type, data) {
  const chunk = Buffer.alloc(12 + data.length);
  chunk.writeUInt32BE(data.length, 0);
  chunk.write(type, 4, "latin1");
  data.copy(chunk, 8);
  chunk.writeUInt32BE(Crc32(chunk.subarray(4, 8 + data.length)), 8 + data.length);
  return chunk;
}

// An 8-bit RGB PNG of rgb (width x height x 3 bytes), each row with the filter whose bytes add
// up to the least, as libpng chooses by default.
function EncodePng(rgb, width, height) {
  const stride = width * 3;
  const rows = Buffer.alloc((stride + 1) * height);
  const candidate = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const row = rgb.subarray(y * stride, (y + 1) * stride);
    const above = y > 0 ? rgb.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    let best = null, bestSum = Infinity;
    for (let filter = 0; filter < 5; ++filter) {
      let sum = 0;
      for (let i = 0; i < stride; ++i) {
        const a = i >= 3 ? row[i - 3] : 0, b = above[i], c = i >= 3 ? above[i - 3] : 0;
        let predicted = 0;
        if (filter === 1) predicted = a;
        else if (filter === 2) predicted = b;
        else if (filter === 3) predicted = (a + b) >> 1;
        else if (filter === 4) {
          const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
          predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        }
        const value = (row[i] - predicted) & 0xff;
        candidate[i] = value;
        sum += value < 128 ? value : 256 - value;
      }
      if (sum < bestSum) {
        bestSum = sum;
        best = Buffer.concat([Buffer.from([filter]), candidate]);
      }
    }
    best.copy(rows, y * (stride + 1));
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;  // bits per sample
  header[9] = 2;  // RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    Chunk("IHDR", header), Chunk("IDAT", deflateSync(rows, { level: 9 })), Chunk("IEND", Buffer.alloc(0)),
  ]);
}

const scratch = mkdtempSync(join(tmpdir(), "feeder-help-pictures-"));
try {
  const help = { pages: {}, pictures: {} };
  for (const language of readdirSync(helpFolder).sort()) {
    const page = join(helpFolder, language, "index.html");
    if (existsSync(page)) help.pages[language] = readFileSync(page, "utf8");
  }
  for (const picture of pictures) {
    const [name, options] = picture.split("|");
    const raw = join(scratch, `${name}.rgb`);
    execFileSync(process.execPath, [drawer, raw, ...options.split(/\s+/).filter((w) => w !== "")],
                 { stdio: ["ignore", "inherit", "inherit"] });
    const rgb = readFileSync(raw);
    if (rgb.length !== kWidth * kHeight * 3) throw new Error(`${name}: ${rgb.length} bytes of pixels`);
    help.pictures[`${name}.png`] = "data:image/png;base64," + EncodePng(rgb, kWidth, kHeight).toString("base64");
  }
  // Inside the page's script element no "<" may start a tag (a "</script>" would end it).
  const json = JSON.stringify(help).replace(/</g, "\\u003c");
  writeFileSync(output, "// The help document the page shows for F1 (web/embed_help.mjs).\n" +
                        `Module["helpDocument"] = ${json};\n`);
} finally {
  rmSync(scratch, { recursive: true, force: true });
}
