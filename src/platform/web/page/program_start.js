// The first script of the page, in its head: the program (the WebAssembly
// module, compressed with raw deflate and written in base64 into `text` below
// by page/embed_program.py) is inflated with the browser's own
// DecompressionStream and compiled while the browser reads the
// rest of the page. The loader, at the page's end, takes the module from here
// (Module.instantiateWasm) instead of the base64 of the whole module it would
// otherwise carry: the page is less than half the size to read, and the
// compile no longer waits until it has been read.

'use strict';

var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  const text = '@PROGRAM_DEFLATE_BASE64@';
  let packed;
  if (typeof Uint8Array.fromBase64 === 'function') {
    packed = Uint8Array.fromBase64(text);
  } else {
    const binary = atob(text);
    packed = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) packed[i] = binary.charCodeAt(i);
  }
  const inflated = new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
  const response = new Response(inflated, { headers: { 'Content-Type': 'application/wasm' } });
  // Compiled as the bytes come out of the inflater, where the browser can.
  const compiled = typeof WebAssembly.compileStreaming === 'function'
    ? WebAssembly.compileStreaming(response)
    : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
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
