// The first script of the page, in its head: the program (the WebAssembly
// module, compressed with raw deflate and written in base64 by
// page/embed_program.py into the element right before this script) is
// inflated with the browser's own DecompressionStream and compiled while the
// browser reads the rest of the page. The base64 stands in an element of its
// own, not in a string of this script: the script compiles in 0.5 ms instead
// of 1.5 to 3 (a string literal is scanned a character at a time). The
// loader, at the page's end, takes the module from here
// (Module.instantiateWasm) instead of the base64 of the whole module it would
// otherwise carry: the page is less than half the size to read, and the
// compile no longer waits until it has been read.

'use strict';

var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  // Raw deflate (RFC 1951) inflated in the script, for a browser without
  // DecompressionStream('deflate-raw') (Safari before 16.4, Firefox before 113):
  // slower than the browser's own, but it starts the same program there too.
  function Inflate(input) {
    let out = new Uint8Array(input.length * 4);
    let length = 0;
    let at = 0;
    let hold = 0;
    let held = 0;
    const Bits = (n) => {
      while (held < n) {
        if (at >= input.length) throw new Error('the program is cut short');
        hold |= input[at++] << held;
        held += 8;
      }
      const v = hold & ((1 << n) - 1);
      hold >>>= n;
      held -= n;
      return v;
    };
    const Put = (byte) => {
      if (length === out.length) {
        const bigger = new Uint8Array(out.length * 2);
        bigger.set(out);
        out = bigger;
      }
      out[length++] = byte;
    };
    // A canonical Huffman code from its code lengths: how many codes of each
    // length, and the symbols in code order.
    const Code = (lengths) => {
      const count = new Uint16Array(16);
      for (const l of lengths) count[l]++;
      count[0] = 0;
      const offset = new Uint16Array(16);
      for (let l = 1; l < 16; ++l) offset[l] = offset[l - 1] + count[l - 1];
      const symbols = new Uint16Array(lengths.length);
      lengths.forEach((l, symbol) => { if (l) symbols[offset[l]++] = symbol; });
      return { count, symbols };
    };
    // One symbol, a bit at a time: the codes of each length are consecutive.
    const Decode = (code) => {
      let value = 0;
      let first = 0;
      let index = 0;
      for (let l = 1; l < 16; ++l) {
        value |= Bits(1);
        const n = code.count[l];
        if (value - first < n) return code.symbols[index + value - first];
        index += n;
        first = (first + n) << 1;
        value <<= 1;
      }
      throw new Error('the program holds a code that is not one');
    };
    const kLengthBase = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59,
      67, 83, 99, 115, 131, 163, 195, 227, 258];
    const kLengthExtra = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4,
      5, 5, 5, 5, 0];
    const kDistanceBase = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385,
      513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577];
    const kDistanceExtra = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10,
      10, 11, 11, 12, 12, 13, 13];
    const kLengthOrder = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];
    let fixed = null;
    let last = 0;
    while (!last) {
      last = Bits(1);
      const type = Bits(2);
      if (type === 0) {
        hold = 0;
        held = 0;
        if (at + 4 > input.length) throw new Error('the program is cut short');
        const n = input[at] | (input[at + 1] << 8);
        if ((n ^ (input[at + 2] | (input[at + 3] << 8))) !== 0xffff) {
          throw new Error('the program holds a stored block of two lengths');
        }
        at += 4;
        if (at + n > input.length) throw new Error('the program is cut short');
        for (let i = 0; i < n; ++i) Put(input[at++]);
        continue;
      }
      let literals;
      let distances;
      if (type === 1) {
        if (!fixed) {
          const l = new Array(288).fill(8, 0, 144).fill(9, 144, 256).fill(7, 256, 280)
            .fill(8, 280, 288);
          fixed = { literals: Code(l), distances: Code(new Array(30).fill(5)) };
        }
        ({ literals, distances } = fixed);
      } else if (type === 2) {
        const nLiterals = Bits(5) + 257;
        const nDistances = Bits(5) + 1;
        const nLengths = Bits(4) + 4;
        const lengthLengths = new Array(19).fill(0);
        for (let i = 0; i < nLengths; ++i) lengthLengths[kLengthOrder[i]] = Bits(3);
        const lengthCode = Code(lengthLengths);
        const lengths = [];
        while (lengths.length < nLiterals + nDistances) {
          const symbol = Decode(lengthCode);
          if (symbol < 16) {
            lengths.push(symbol);
            continue;
          }
          let value = 0;
          let repeat;
          if (symbol === 16) {
            if (!lengths.length) throw new Error('the program repeats no length');
            value = lengths[lengths.length - 1];
            repeat = 3 + Bits(2);
          } else {
            repeat = symbol === 17 ? 3 + Bits(3) : 11 + Bits(7);
          }
          for (let i = 0; i < repeat; ++i) lengths.push(value);
        }
        if (lengths.length !== nLiterals + nDistances) {
          throw new Error('the program\'s code lengths overrun');
        }
        literals = Code(lengths.slice(0, nLiterals));
        distances = Code(lengths.slice(nLiterals));
      } else {
        throw new Error('the program holds a block of no type');
      }
      for (;;) {
        const symbol = Decode(literals);
        if (symbol < 256) {
          Put(symbol);
          continue;
        }
        if (symbol === 256) break;
        const k = symbol - 257;
        if (k >= 29) throw new Error('the program holds a length that is not one');
        const n = kLengthBase[k] + Bits(kLengthExtra[k]);
        const d = Decode(distances);
        if (d >= 30) throw new Error('the program holds a distance that is not one');
        const back = kDistanceBase[d] + Bits(kDistanceExtra[d]);
        if (back > length) throw new Error('the program reaches back before its start');
        for (let i = 0; i < n; ++i) Put(out[length - back]);
      }
    }
    return out.subarray(0, length);
  }

  const element = document.getElementById('taldrift-program');
  const text = element.textContent;
  element.remove();
  let packed;
  if (typeof Uint8Array.fromBase64 === 'function') {
    packed = Uint8Array.fromBase64(text);
  } else {
    const binary = atob(text);
    packed = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) packed[i] = binary.charCodeAt(i);
  }
  let stream = null;
  try {
    stream = new DecompressionStream('deflate-raw');
  } catch (error) {
    // Not there, or without raw deflate: inflated below instead.
  }
  let inflated;
  if (stream) {
    // A stream of the one chunk, made here: a Blob's stream would cost the
    // start a copy to the browser's blob store (1.8 ms) and the inflater
    // would wait for its bytes to come back.
    const packedStream = new ReadableStream({
      start(controller) {
        controller.enqueue(packed);
        controller.close();
      },
    });
    // Inflated whole, then compiled by the browser's threads while this one
    // reads the rest of the page. Compiled as the bytes came out of the
    // inflater (compileStreaming), the inflate took twice as long on this
    // thread, the stream's compile steps ran on it too, and its last step
    // waited there for the compile's threads: 5 ms more of the first script.
    inflated = new Response(packedStream.pipeThrough(stream)).arrayBuffer();
  } else {
    inflated = new Promise((resolve) => resolve(Inflate(packed)));
  }
  const compiled = inflated.then((bytes) => WebAssembly.compile(bytes));
  // Kept from an unhandled rejection until the loader asks for the module.
  compiled.catch(() => {});
  Module.instantiateWasm = function (imports, receiveInstance) {
    compiled.then((module) => WebAssembly.instantiate(module, imports))
      .then((instance) => receiveInstance(instance), (error) => {
        console.error('Taldrift could not start its program: ' + error);
      });
    return {};
  };
})();
