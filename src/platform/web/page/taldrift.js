// The page front end of Taldrift. The game itself (Form1, the flight, the
// drawing into a pixel buffer) runs in WebAssembly; this script builds the
// window's controls as HTML elements from the game's table of controls (one
// JSON text, which the program exports as taldrift_ui_table and the build
// writes into the page, read at the start), hands every
// click, key and resize to the game's handlers and, after each handler, shows
// the controls' data on the elements and copies the changed part of the
// picture to the canvas.
//
// It is compiled into the same script as the WebAssembly glue (--pre-js), so
// the exported functions (Module._taldrift_*) and the heap views are in scope.

'use strict';

var Module = typeof Module !== 'undefined' ? Module : {};
Module.onRuntimeInitialized = function () {
  TaldriftPage.Open();
};

// The program's memory is made here, before the program is compiled, big
// enough for the picture of this screen as well as the 16 MiB the program
// starts with, so that the first resize does not have to grow it. (As large
// a picture as is kept at most, 40 million pixels, is the limit.) A window
// made bigger later grows the memory as before.
(function () {
  const kStartBytes = 16 << 20;
  const kPageBytes = 64 << 10;
  const kMaxPictureBytes = 40e6 * 4;
  const ratio = window.devicePixelRatio > 0 ? window.devicePixelRatio : 1;
  const width = Math.max(window.innerWidth, screen.width || 0);
  const height = Math.max(window.innerHeight, screen.height || 0);
  const picture = Math.min(Math.ceil(width * ratio) * Math.ceil(height * ratio) * 4, kMaxPictureBytes);
  Module.INITIAL_MEMORY = Math.ceil((kStartBytes + picture) / kPageBytes) * kPageBytes;
})();

var TaldriftPage = (function () {
  // One inch is 1440 twips and 96 CSS pixels.
  const kTwipsPerCssPixel = 15;
  const kCssPixelsPerMillimetre = 96 / 25.4;
  // The narrowest a caption is squeezed to before it is cut off, as on the
  // desktop.
  const kMinStretch = 0.7;
  const kFonts = {
    Sans: 'sans-serif',
    Arial: 'Arial, "Liberation Sans", Helvetica, sans-serif',
    Symbols: '"DejaVu Sans", "Noto Sans Symbols2", "Segoe UI Symbol", "Apple Symbols", sans-serif',
  };

  // The triangle's look, as on the desktop: arrows 2 CSS pixels wide, faint
  // parts thinner and translucent; the readout white on a dark box.
  const kArrowWidth = 2;
  const kFaintWidth = 1.5;
  const kFaintAlpha = 110 / 255;
  const kReadoutPadding = 4;
  const kReadoutFont = 'bold 9pt sans-serif';
  // The velocity diagram: its box, its text at 8 of the readout's 9 points,
  // the faint part's strength there, the grey of its ship and scale bar, and
  // the legend's swatches and gaps in millimetres (as the desktop window).
  const kDiagramFill = 'rgba(0, 0, 0, 0.745)';
  const kDiagramEdge = '#6e6e6e';
  const kDiagramTextScale = 8 / 9;
  const kDiagramFaintAlpha = 190 / 255;
  const kDiagramGrey = '#dcdcdc';
  const kSwatchMm = 4;
  const kSwatchGapMm = 1;
  const kEntryGapMm = 3;
  const kMargin = '#161616';
  const kPageEdge = '#464646';

  const asm = Module;
  // The game's table of controls (see ui_table_json.h): the design rows, the
  // aids' switches, the spoken names, the log's columns and buttons, the flag
  // bits and the layout of the aid numbers, all by name.
  let ui = null;
  // The labels whose caption runs over several lines, from the table; every
  // other caption is one line.
  let wrapped = new Set();
  let form = null;
  let canvas = null;
  let context = null;
  let controls = [];  // one entry per row of the design table
  let byName = new Map();
  let image = null;
  let shown = { cssWidth: -1, cssHeight: -1, deviceWidth: -1, deviceHeight: -1, ratio: 0 };
  let exactDeviceSize = null;
  // The form's size read at the start, before its controls are built: the form
  // fills the window whatever it holds, and read then its size costs the
  // layout of an empty form, where read after it costs the layout of every
  // control. The first Resize takes it.
  let formSize = null;
  let resizePending = false;
  let shownHelpText = null;
  let running = false;
  let firstFrameMarked = false;
  let aidCanvas = null;
  let aidButtons = [];
  let aids = null;  // the game's last word on the aids (taldrift_aids)
  // The log as the page shows it: the flight it belongs to and its rows.
  let logFlight = -1;
  let logRows = [];
  let logPending = false;
  // The overlay keeps what it drew: the margins stay until the page or the
  // canvas changes (their key), and only the boxes (device pixels) the
  // triangle covered are cleared and drawn again, as clearing a 4K canvas
  // costs milliseconds. The diagram sits in a corner away from the ship, in a
  // box of its own (one box around both would cover most of the picture), and
  // stays as it is drawn while its numbers do not change (a coast, at any
  // speed, changes none of them) and no box cleared for the triangle met it:
  // at 3840 x 2160 its box is 0.4 million pixels, cleared and filled again.
  let marginsKey = '';
  let triangleBoxes = [];
  let diagramShown = null;  // { key, box } of the diagram on the overlay
  let readoutLine = 0;  // the readout's line height in CSS pixels
  // The readout's lines as measured in its font, by their text: a coast
  // shows the same lines again, and measuring text costs a shaping each time.
  const readoutWidths = new Map();
  // Where the focus goes back to when help or the log panel closes.
  let helpOpener = null;
  let logOpener = null;
  // What a screen reader was told last (taldrift_spoken_moment).
  let spokenMoment = null;
  let pictureText = '';

  // --- Text across the boundary -------------------------------------------

  const encoder = new TextEncoder();
  const decoder = new TextDecoder('utf-8');

  // The text the last text-returning export left, as a JS string. Bytes that
  // are not valid UTF-8 show as U+FFFD.
  function ReadText(ptr) {
    if (ptr === 0) return '';
    const length = asm._taldrift_text_length();
    return decoder.decode(HEAPU8.subarray(ptr, ptr + length));
  }

  // Calls fn(ptr, length) with the UTF-8 of text in the game's memory. Lone
  // surrogates become U+FFFD on the way, so the game only sees valid UTF-8.
  function WithText(text, fn) {
    WithBytes(encoder.encode(text), fn);
  }

  // Calls fn(ptr, length) with bytes copied into the game's memory, one byte
  // more allocated for a terminating zero where the callee wants one.
  function WithBytes(bytes, fn) {
    const ptr = asm._malloc(bytes.length + 1);
    if (ptr === 0) return;
    try {
      HEAPU8.set(bytes, ptr);
      fn(ptr, bytes.length);
    } finally {
      asm._free(ptr);
    }
  }

  // --- Building the window from the design table --------------------------

  function CssPixels(twips) {
    return Math.round(twips / kTwipsPerCssPixel);
  }

  function ApplyFont(element, font) {
    if (!font.family) return;
    element.style.fontFamily = kFonts[font.family] || (JSON.stringify(font.family) + ', sans-serif');
    if (font.points > 0) element.style.fontSize = font.points + 'pt';
    element.style.fontWeight = font.bold ? 'bold' : 'normal';
  }

  function MakeElement(d) {
    let element;
    let text = null;
    switch (d.kind) {
      case ui.kinds.label:
        element = document.createElement('div');
        element.className = wrapped.has(d.name) ? 'label wrapped' : 'label';
        text = element.appendChild(document.createElement('span'));
        break;
      case ui.kinds.commandButton:
        element = document.createElement('button');
        element.type = 'button';
        element.className = 'button';
        text = element.appendChild(document.createElement('span'));
        break;
      case ui.kinds.textBox:
        if (d.name === ui.roles.infoText) {
          element = document.createElement('textarea');
          element.spellcheck = false;
        } else {
          element = document.createElement('input');
          element.type = 'text';
          element.autocomplete = 'off';
          element.spellcheck = false;
          // As many characters as the desktop's line edit takes.
          element.maxLength = 32767;
        }
        element.className = 'textbox';
        break;
      case ui.kinds.frame:
        element = document.createElement('div');
        element.className = 'frame';
        element.appendChild(document.createElement('div')).className = 'frame-border';
        text = element.appendChild(document.createElement('span'));
        text.className = 'frame-caption';
        break;
      case ui.kinds.pictureBox:
        element = document.createElement('img');
        element.className = 'picture';
        element.alt = '';
        element.draggable = false;
        element.src = document.getElementById('explode-picture').getAttribute('src');
        break;
    }
    element.dataset.name = d.name;
    const spoken = ui.spoken[d.name];
    if (spoken !== undefined) {
      if (d.kind === ui.kinds.pictureBox) {
        element.alt = spoken;
      } else if (d.kind === ui.kinds.frame) {
        element.setAttribute('role', 'group');
        element.setAttribute('aria-label', spoken);
      } else if (d.kind === ui.kinds.label) {
        // A label says its caption; what it is comes as its description.
        element.setAttribute('aria-description', spoken);
      } else {
        element.setAttribute('aria-label', spoken);
      }
    }
    if (d.kind !== ui.kinds.pictureBox) {
      // One declaration block, parsed once, rather than four properties set
      // one by one (a millisecond of the start for the window's controls).
      element.style.cssText = `left: ${CssPixels(d.left)}px; top: ${CssPixels(d.top)}px; ` +
        `width: ${CssPixels(d.width)}px; height: ${CssPixels(d.height)}px`;
    }
    ApplyFont(element, d.font);
    return { design: d, element, text, caption: null, flags: -1, fore: null, back: null,
             fitted: false };
  }

  function BuildControls() {
    for (let i = 0; i < ui.design.length; ++i) {
      const c = MakeElement(ui.design[i]);
      c.index = i;
      c.id = c.design.id;
      controls.push(c);
      byName.set(c.design.name, c);
      const parent = c.design.parent ? byName.get(c.design.parent).element : form;
      parent.appendChild(c.element);
    }
    BuildAidButtons();
    // The code label's right end lies under the OK button.
    const ok = byName.get(ui.roles.makeCode);
    if (ok) ok.element.style.zIndex = '1';

    for (const c of controls) {
      if (c.design.kind === ui.kinds.commandButton) {
        c.element.addEventListener('click', () => Run(() => asm._taldrift_click(c.id)));
      }
    }
    const name = byName.get(ui.roles.pilotName).element;
    name.addEventListener('input', () => {
      WithText(name.value, (ptr, length) => asm._taldrift_set_name(ptr, length));
    });
    // What the player types into the information box goes to the game too, so
    // that the game's next FillInfoText shows as a change and replaces it.
    const info = byName.get(ui.roles.infoText).element;
    info.addEventListener('input', () => {
      shownHelpText = info.value.replace(/\n/g, '\r\n');
      WithText(shownHelpText, (ptr, length) => asm._taldrift_set_info_text(ptr, length));
    });
  }

  // A click on a switch leaves the focus where it was, as on the desktop; the
  // keyboard has their keys, function keys, which type nothing, so the game
  // never sees them. Tab reaches the switches too, right after Exit, so that a pupil
  // without function keys (or a screen reader's) can press them.
  function BuildAidButtons() {
    const exit = byName.get(ui.roles.exit);
    const fontOf = byName.get(ui.aids.fontOf);
    let after = exit ? exit.element : null;
    for (const d of ui.aids.switches) {
      const element = document.createElement('button');
      element.type = 'button';
      element.className = 'button aid';
      element.dataset.name = d.name;
      element.title = d.tooltip;
      element.setAttribute('aria-label', d.caption);
      element.setAttribute('aria-description', d.tooltip);
      element.setAttribute('aria-keyshortcuts', d.key);
      element.setAttribute('aria-pressed', 'false');
      element.appendChild(document.createElement('span')).textContent = d.caption;
      element.style.width = CssPixels(d.width) + 'px';
      element.style.height = CssPixels(ui.aids.height) + 'px';
      if (fontOf) ApplyFont(element, fontOf.design.font);
      element.addEventListener('mousedown', (event) => event.preventDefault());
      element.addEventListener('click', () => ToggleAid(d));
      if (after) after.after(element);
      else form.appendChild(element);
      after = element;
      aidButtons.push({ design: d, element });
    }
    PlaceAidButtons();
  }

  // Where the design's top bar ends short of the switches (a tablet upright,
  // 768 CSS pixels wide), they go to a second row under Restart and Exit, so
  // that every one of them stays on screen.
  function PlaceAidButtons() {
    const switches = ui.aids.switches;
    const last = switches[switches.length - 1];
    const rightEnd = CssPixels(last.left + last.width);
    const restart = byName.get(ui.roles.restart);
    const rowLeft = restart ? CssPixels(restart.design.left) : CssPixels(switches[0].left);
    // Just below the first row, above the title panel; their touch targets
    // grow downwards only (class second-row), clear of the first row's.
    const rowTop = CssPixels(ui.aids.top + ui.aids.height) + 4;
    const narrow = matchMedia('(max-width: ' + (rightEnd - 0.02) + 'px)');
    const place = () => {
      let left = rowLeft;
      for (const b of aidButtons) {
        const d = b.design;
        b.element.style.left = (narrow.matches ? left : CssPixels(d.left)) + 'px';
        b.element.style.top = (narrow.matches ? rowTop : CssPixels(ui.aids.top)) + 'px';
        b.element.classList.toggle('second-row', narrow.matches);
        left += CssPixels(d.width) + 4;
      }
      // The velocity diagram in a top corner keeps below the second row too.
      const rowBottom = rowTop + CssPixels(ui.aids.height);
      asm._taldrift_set_covered_top(narrow.matches ? rowBottom / kCssPixelsPerMillimetre : 0);
    };
    place();
    narrow.addEventListener('change', place);
  }

  // --- Captions -----------------------------------------------------------

  // A one-line caption that would not fit its control is narrowed, at the same
  // size and weight, just enough to fit; past kMinStretch it is cut off.
  // A caption is fitted when it changes, when its control is first shown and
  // when the fonts or the ratio change. Fitting lays nothing out: the caption's
  // width comes from a canvas in the control's font, and the room inside the
  // control from its style, read once (the design's sizes do not change). A
  // caption on a hidden panel is fitted once it is shown.
  let measurer = null;
  let measurerFont = '';  // as set: the context gives it back in another spelling

  // Fits the captions of `list`: first every control's room and font are read
  // from the style, then each caption is measured and its narrowing written,
  // so that the style is worked out once for the lot, not again after each
  // caption's narrowing.
  function FitCaptions(list) {
    const fitting = [];
    for (const c of list) {
      c.fitted = true;
      if (c.text === null || c.design.kind === ui.kinds.frame || wrapped.has(c.design.name)) continue;
      if (c.element.closest('[hidden]') !== null) {
        c.fitted = false;
        continue;
      }
      if (c.room === undefined) {
        // The design's width, set on the element (border-box, and nothing in
        // the style sheet overrides it), less the borders. The computed width
        // would be the same, but reading it forces a layout.
        const style = getComputedStyle(c.element);
        const padding = c.design.kind === ui.kinds.commandButton ? ui.buttonPadding : 0;
        c.room = parseFloat(c.element.style.width) - parseFloat(style.borderLeftWidth) -
          parseFloat(style.borderRightWidth) - padding;
      }
      if (c.font === undefined) {
        const style = getComputedStyle(c.text);
        c.font = [style.fontStyle, style.fontWeight, style.fontSize, style.fontFamily].join(' ');
      }
      fitting.push(c);
    }
    if (fitting.length > 0 && measurer === null) {
      measurer = document.createElement('canvas').getContext('2d');
    }
    for (const c of fitting) {
      if (measurerFont !== c.font) measurer.font = measurerFont = c.font;
      const wide = measurer.measureText(c.text.textContent).width;
      const transform = c.room <= 0 || wide <= c.room || wide === 0 ? ''
        : 'scaleX(' + Math.max(c.room / wide, kMinStretch) + ')';
      if (c.text.style.transform !== transform) c.text.style.transform = transform;
    }
  }

  // The fonts or the ratio changed: every caption is measured again.
  function FitAllCaptions() {
    for (const c of controls) {
      c.room = undefined;
      c.font = undefined;
    }
    FitCaptions(controls);
  }

  // --- Mirroring the game's controls --------------------------------------

  function Colour(value) {
    return '#' + value.toString(16).padStart(6, '0');
  }

  function SetShown(element, visible) {
    if (element.hidden === visible) element.hidden = !visible;
  }

  function MirrorControl(c) {
    const flags = asm._taldrift_control_flags(c.index);
    const element = c.element;
    const kind = c.design.kind;
    if (kind === ui.kinds.textBox) {
      MirrorTextBox(c);
    } else if (kind === ui.kinds.pictureBox) {
      MirrorPicture(c);
    } else {
      const caption = ReadText(asm._taldrift_control_text(c.index));
      if (caption !== c.caption) {
        c.caption = caption;
        c.text.textContent = caption;
        if (kind === ui.kinds.frame) element.classList.toggle('captioned', caption !== '');
        c.fitted = false;
      }
    }
    const bits = ui.flags;
    if ((flags & bits.coloured) !== 0) {
      const fore = Colour(asm._taldrift_control_colour(c.index, ui.colour.fore));
      const back = Colour(asm._taldrift_control_colour(c.index, ui.colour.back));
      if (fore !== c.fore) element.style.color = c.fore = fore;
      if (back !== c.back) element.style.backgroundColor = c.back = back;
    }
    if (flags === c.flags) return;
    c.flags = flags;
    SetShown(element, (flags & bits.visible) !== 0);
    if (kind === ui.kinds.commandButton) {
      const enabled = (flags & bits.enabled) !== 0;
      if (element.disabled === enabled) element.disabled = !enabled;
      element.classList.toggle('default', (flags & bits.default) !== 0);
    }
  }

  function MirrorTextBox(c) {
    const text = ReadText(asm._taldrift_control_text(c.index));
    if (c.design.name === ui.roles.infoText) {
      // Replaced only when the game's text differs from what the box shows, so
      // the player's edits stay until the game fills the box again.
      if (text === shownHelpText) return;
      shownHelpText = text;
      c.element.value = text.replace(/\r\n/g, '\n');
      return;
    }
    if (c.element.value !== text) c.element.value = text;
  }

  function MirrorPicture(c) {
    const mm = (field) => asm._taldrift_control_place(c.index, ui.place[field]);
    const px = (field) => Math.round(mm(field) * kCssPixelsPerMillimetre) + 'px';
    const style = c.element.style;
    const place = [px('left'), px('top'), px('width'), px('height')];
    if (style.left !== place[0]) style.left = place[0];
    if (style.top !== place[1]) style.top = place[1];
    if (style.width !== place[2]) style.width = place[2];
    if (style.height !== place[3]) style.height = place[3];
  }

  function Mirror() {
    const title = ReadText(asm._taldrift_form_caption());
    if (document.title !== title) document.title = title;
    const titlePanel = byName.get(ui.roles.titlePanel).element;
    const resultsPanel = byName.get(ui.roles.resultsPanel).element;
    const titleWasHidden = titlePanel.hidden;
    const resultsWereHidden = resultsPanel.hidden;
    for (const c of controls) MirrorControl(c);
    MirrorRecords();
    // After every change is written, so that the rooms and fonts still to be
    // read take one pass over the style between them.
    FitCaptions(controls.filter((c) => !c.fitted));
    // A panel that comes up takes the focus, as on the desktop: the title to
    // Start Game, the results to the name box. The focus moves once the event
    // being handled is over, so that the key which ended the flight is not
    // typed into the name box as well.
    if (titleWasHidden && !titlePanel.hidden) setTimeout(FocusStartGame, 0);
    if (resultsWereHidden && !resultsPanel.hidden) {
      setTimeout(() => {
        const name = byName.get(ui.roles.pilotName).element;
        if (running && name.offsetParent !== null) name.focus();
      }, 0);
    }
  }

  function FocusStartGame() {
    const start = byName.get(ui.roles.start).element;
    if (running && !start.disabled && start.offsetParent !== null) start.focus();
  }

  // --- The picture --------------------------------------------------------

  // What the last Present copied to the canvas, for the benchmark.
  let lastCopy = { pixels: 0, rects: 0 };

  // Copies the picture's changed parts (all of it when `whole`) to the canvas:
  // each rectangle the game hands over (a few changed 64 x 64 tiles at a time)
  // through putImageData's dirty rectangle, so the canvas takes only those
  // pixels. A new picture (a resize) counts as changed all over, but a canvas
  // given a new size starts opaque black: the game then hands over only what
  // it drew after clearing its new picture to black (the first frame copies
  // the course's tiles, not the whole screen).
  function Present(whole) {
    const width = asm._taldrift_pixel_width();
    const height = asm._taldrift_pixel_height();
    const fresh = canvas.width !== width || canvas.height !== height;
    const dirty = asm._taldrift_take_dirty(fresh && !whole ? 1 : 0) >> 2;
    lastCopy = { pixels: 0, rects: 0 };
    if (width === 0 || height === 0) {
      // A window of no size: the canvas lets go of its pixels too.
      canvas.width = 0;
      canvas.height = 0;
      return;
    }
    const ptr = asm._taldrift_pixels();
    if (image === null || image.data.buffer !== HEAPU8.buffer || image.ptr !== ptr ||
        image.width !== width || image.height !== height) {
      const view = new Uint8ClampedArray(HEAPU8.buffer, ptr, width * height * 4);
      image = new ImageData(view, width, height);
      image.ptr = ptr;
      if (!fresh) whole = true;
    }
    if (fresh) {
      canvas.width = width;
      canvas.height = height;
      // Only the tiles drawn over the new picture's black clear were written
      // for this copy (the fresh canvas shows the rest already); the rest of
      // that clear is written once the frame is drawn, unless the next event
      // draws first and writes it then.
      if (!whole) requestAnimationFrame(() => setTimeout(FinishPicture, 0));
    }
    if (whole) {
      context.putImageData(image, 0, 0);
      lastCopy = { pixels: width * height, rects: 1 };
      return;
    }
    // The list's layout and each rectangle's parts are the table's.
    const list = ui.changed;
    const part = ui.place;
    const count = HEAP32[dirty + list.count];
    for (let i = 0, at = dirty + list.first; i < count; ++i, at += list.perRect) {
      const w = HEAP32[at + part.width];
      const h = HEAP32[at + part.height];
      if (w <= 0 || h <= 0) continue;
      context.putImageData(image, 0, 0, HEAP32[at + part.left], HEAP32[at + part.top], w, h);
      lastCopy.pixels += w * h;
      lastCopy.rects += 1;
    }
  }

  function FinishPicture() {
    if (running) asm._taldrift_finish_picture();
  }

  // --- Running handlers ---------------------------------------------------

  // Runs one game handler, then brings the page up to date with it.
  function Run(handler) {
    if (!running) return 0;
    // Anything the player does comes after the first frame: the hidden parts
    // are there by then, at the latest built here.
    if (firstFrameMarked) BuildLater();
    const result = handler();
    Mirror();
    Present(false);
    // Every aid is off at start-up, and the page as built shows them so (no
    // switch pressed, the overlay and the log hidden): the first start reads
    // them in the task after the first frame.
    if (firstFrameMarked) ShowAids();
    Speak();
    OpenRequestedHelp();
    StoreSession();
    if (asm._taldrift_exit_requested()) EndProgram();
    return result;
  }

  // --- What a screen reader is told ---------------------------------------

  // A line in the polite region after each second, the flight's end in the
  // assertive one at once; the words and numbers are the game's. The
  // picture's text alternative says what it shows. Neither depends on the
  // aids or changes anything drawn.
  function Speak() {
    const moment = asm._taldrift_spoken_moment();
    if (moment !== spokenMoment) {
      spokenMoment = moment;
      const line = ReadText(asm._taldrift_announcement());
      const end = asm._taldrift_announces_end() !== 0;
      const polite = document.getElementById('spoken');
      const assertive = document.getElementById('spoken-end');
      if (end) {
        assertive.textContent = line;
      } else {
        polite.textContent = line;
        if (assertive.textContent !== '') assertive.textContent = '';
      }
    }
    const described = ReadText(asm._taldrift_picture_description());
    if (described !== pictureText) {
      pictureText = described;
      canvas.setAttribute('aria-label', described);
    }
  }

  // --- Size ---------------------------------------------------------------

  function ScheduleResize() {
    if (resizePending) return;
    resizePending = true;
    requestAnimationFrame(() => {
      resizePending = false;
      Resize();
    });
  }

  // The pixels a picture is always allowed: a 4K screen's.
  const kLeastScreenPixels = 3840 * 2160;

  // The page's size is the window's: the picture fills it, in device pixels.
  // With `show` false the game takes the size but the page is not brought up
  // to date with it (the program's start does that once, after Form_Load).
  function Resize(show = true) {
    if (!running) return;
    const size = formSize !== null ? formSize : { width: form.clientWidth, height: form.clientHeight };
    formSize = null;
    const cssWidth = size.width;
    const cssHeight = size.height;
    let ratio = window.devicePixelRatio > 0 ? window.devicePixelRatio : 1;
    let deviceWidth = Math.round(cssWidth * ratio);
    let deviceHeight = Math.round(cssHeight * ratio);
    // The browser's own count of the canvas's device pixels, where it gives
    // one, is exact at any fractional ratio. It is taken when it agrees with
    // the ratio to a pixel: an emulated ratio (the developer tools' device
    // mode) is not counted in it.
    const exact = exactDeviceSize;
    if (exact !== null && exact.css === cssWidth + 'x' + cssHeight &&
        Math.abs(exact.width - cssWidth * ratio) <= 1 &&
        Math.abs(exact.height - cssHeight * ratio) <= 1) {
      deviceWidth = exact.width;
      deviceHeight = exact.height;
    }
    // Never more pixels than the screen can show: a window larger than its
    // screen (an emulated size in the developer tools) gets a picture of the
    // same shape at a smaller ratio, which the canvas stretches over it, so
    // WebAssembly memory (which never shrinks) holds no more than a screen's
    // picture. A browser without a display reports a small screen: a 4K
    // screen's pixels are always allowed.
    const screenPixels = Math.max(screen.width * screen.height * ratio * ratio, kLeastScreenPixels);
    if (deviceWidth * deviceHeight > screenPixels) {
      const fit = Math.sqrt(screenPixels / (deviceWidth * deviceHeight));
      deviceWidth = Math.floor(deviceWidth * fit);
      deviceHeight = Math.floor(deviceHeight * fit);
      ratio *= fit;
    }
    if (cssWidth === shown.cssWidth && cssHeight === shown.cssHeight &&
        deviceWidth === shown.deviceWidth && deviceHeight === shown.deviceHeight &&
        ratio === shown.ratio) {
      return;
    }
    const newRatio = shown.ratio !== 0 && ratio !== shown.ratio;
    shown = { cssWidth, cssHeight, deviceWidth, deviceHeight, ratio };
    if (newRatio) FitAllCaptions();
    const resize = () => asm._taldrift_resize(cssWidth, cssHeight, deviceWidth, deviceHeight, ratio);
    if (show) {
      Run(resize);
    } else {
      resize();
    }
  }

  function WatchSize() {
    window.addEventListener('resize', ScheduleResize);
    const watchRatio = () => {
      const query = matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)');
      query.addEventListener('change', () => {
        watchRatio();
        ScheduleResize();
      }, { once: true });
    };
    watchRatio();
    if (typeof ResizeObserver === 'function') {
      const observer = new ResizeObserver((entries) => {
        const entry = entries[entries.length - 1];
        const box = entry.devicePixelContentBoxSize;
        if (!box || box.length === 0) return;
        exactDeviceSize = {
          css: form.clientWidth + 'x' + form.clientHeight,
          width: box[0].inlineSize,
          height: box[0].blockSize,
        };
        ScheduleResize();
      });
      try {
        observer.observe(canvas, { box: 'device-pixel-content-box' });
      } catch (e) {
        observer.disconnect();
      }
    }
  }

  // --- Keys ---------------------------------------------------------------

  // The character code the game's key handler is told: the typed character's
  // code point, 13 for Enter; 0 for keys that type nothing.
  function KeyAscii(event) {
    if (event.isComposing) return 0;
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if (!altGraph && (event.ctrlKey || event.metaKey || event.altKey)) return 0;
    if (event.key === 'Enter') return ui.enterKey;
    const chars = Array.from(event.key || '');
    return chars.length === 1 ? chars[0].codePointAt(0) : 0;
  }

  // Key preview: every key pressed in the window reaches Form_KeyPress before
  // the element that has the focus, which does not get a key the game discards.
  function OnKeyDown(event) {
    // While the class check is open, the game behind it takes no key.
    if (!running || HelpOpen() || !ClassLayer().hidden || RecordsOwnKey(event)) return;
    const aid = AidOfKey(event);
    if (aid !== null) {
      event.preventDefault();
      event.stopPropagation();
      ToggleAid(aid);
      return;
    }
    // Keys in the log's window are that window's, as in a window of its own.
    if (LogWindow().contains(event.target)) return;
    const code = KeyAscii(event);
    if (code === 0) return;
    const left = Run(() => asm._taldrift_key(code));
    // Enter presses no button, as on the desktop, where only the default
    // button takes it (and that one is disabled whenever the game lets Enter
    // through); a browser would press any focused button. Enter in the name
    // box presses OK.
    const enter = left === ui.enterKey && running;
    const enterOnButton = enter && event.target instanceof HTMLButtonElement;
    const enterOnName = enter && event.target === byName.get(ui.roles.pilotName).element;
    if (left === 0 || !running || enterOnButton || enterOnName) {
      event.preventDefault();
      event.stopPropagation();
    }
    if (enterOnName) Run(() => asm._taldrift_click(byName.get(ui.roles.makeCode).id));
  }

  // --- The aids -----------------------------------------------------------

  function AidOfKey(event) {
    if (event.ctrlKey || event.metaKey || event.altKey || event.shiftKey) return null;
    return ui.aids.switches.find((d) => d.key === event.key) || null;
  }

  function ToggleAid(d) {
    if (!running) return;
    const on = !(aids !== null && aids[d.field]);
    // True angles redraws the picture; the others change nothing of it.
    Run(() => asm._taldrift_set_aid(d.which, on ? 1 : 0));
  }

  // The switches and the readout from their JSON; the geometry from the
  // numbers taldrift_aid_numbers leaves in memory, each part at the offset
  // the table of controls names (see aid_view.h).
  function ReadAids() {
    aids = JSON.parse(ReadText(asm._taldrift_aids()));
    const at = asm._taldrift_aid_numbers() >> 3;
    const layout = ui.aidNumbers;
    const n = (i) => HEAPF64[at + i];
    const four = (i) => [n(i), n(i + 1), n(i + 2), n(i + 3)];
    aids.page = four(layout.page);
    aids.readoutAt = four(layout.readout);
    aids.segments = [];
    let i = layout.header;
    const part = layout.segment;
    const segments = (count, into) => {
      for (let k = 0; k < count; ++k, i += layout.perSegment) {
        into.push([n(i + part.from), n(i + part.from + 1), n(i + part.to), n(i + part.to + 1),
                   Colour(n(i + part.colour)), n(i + part.faint) !== 0]);
      }
    };
    segments(n(layout.segmentCount), aids.segments);
    // The velocity diagram, while it is shown: its fields by the names the
    // JSON lists, then its segments, labels and legend, their texts the JSON's.
    const texts = aids.diagram;
    aids.diagram = null;
    if (texts === undefined) return;
    const d = { segments: [], labels: [], legend: [] };
    for (const name of texts.fields) d[name] = n(i++);
    segments(n(i++), d.segments);
    const label = layout.label;
    for (let k = 0, count = n(i++); k < count; ++k, i += layout.perLabel) {
      d.labels.push({ x: n(i + label.x), y: n(i + label.y), alignX: n(i + label.alignX),
        alignY: n(i + label.alignY), colour: Colour(n(i + label.colour)), text: texts.labels[k] });
    }
    const entry = layout.legend;
    for (let k = 0, count = n(i++); k < count; ++k, i += layout.perLegend) {
      d.legend.push({ colour: Colour(n(i + entry.colour)), faint: n(i + entry.faint) !== 0,
        text: texts.legend[k] });
    }
    aids.diagram = d;
  }

  // Brings the switches, the triangle's canvas and the log up to date with
  // the game. With every aid off the canvas is hidden and holds no pixels, so
  // the window shows the game's picture alone.
  function ShowAids() {
    ReadAids();
    for (const b of aidButtons) {
      const pressed = aids[b.design.field] ? 'true' : 'false';
      if (b.element.getAttribute('aria-pressed') !== pressed) {
        b.element.setAttribute('aria-pressed', pressed);
      }
    }
    DrawAids();
    ShowLog();
  }

  function DrawAids() {
    // A replay's picture is the recorded flight's, stretched over the page:
    // the aids, which show the page's own flight, are not drawn over it.
    const drawn = aids.started && (aids.vectors || aids.trueAngles) && canvas.width > 0 &&
                  !asm._taldrift_replaying();
    if (!drawn) {
      if (!aidCanvas.hidden) HideAids();
      return;
    }
    aidCanvas.hidden = false;
    if (aidCanvas.width !== canvas.width) aidCanvas.width = canvas.width;
    if (aidCanvas.height !== canvas.height) aidCanvas.height = canvas.height;
    const g = aidCanvas.getContext('2d');
    // The game's millimetres on the picture's pixels, and CSS pixels on them.
    // (The size the last resize gave: reading the form's would lay the page out.)
    const perCss = shown.cssWidth > 0 ? canvas.width / shown.cssWidth : 1;
    const perMm = perCss * kCssPixelsPerMillimetre;
    const key = [aids.trueAngles, aidCanvas.width, aidCanvas.height, perCss].concat(aids.page)
      .join(' ');
    const diagram = aids.vectors ? aids.diagram : null;
    // Everything it is drawn from (the canvas's scale is in the margins' key).
    const diagramKey = diagram === null ? '' : JSON.stringify(diagram);
    if (key !== marginsKey) {
      // Set once: giving a canvas in the page a font has the browser work out
      // the page's style first. A resize of the canvas resets it.
      g.font = kReadoutFont;
      g.textBaseline = 'top';
      readoutLine = 0;
      readoutWidths.clear();
      g.clearRect(0, 0, aidCanvas.width, aidCanvas.height);
      if (aids.trueAngles) DrawMargins(g, perMm, perCss);
      marginsKey = key;
      diagramShown = null;
    } else {
      let diagramGone = diagramShown !== null && diagramShown.key !== diagramKey;
      for (const b of triangleBoxes) {
        ClearBox(g, b, perMm, perCss);
        diagramGone = diagramGone || (diagramShown !== null && Meet(b, diagramShown.box));
      }
      if (diagramGone) {
        ClearBox(g, diagramShown.box, perMm, perCss);
        diagramShown = null;
      }
    }
    g.lineCap = 'round';
    if (readoutLine === 0) {
      const metrics = g.measureText('Hg');
      readoutLine = Math.ceil(metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent) || 15;
    }
    // The triangle over the diagram, as it was drawn with it.
    if (diagram !== null && diagramShown === null) {
      DrawDiagram(g, diagram, perMm, perCss);
      diagramShown = { key: diagramKey, box: Clamped({
        left: diagram.left * perMm - 2, top: diagram.top * perMm - 2,
        right: (diagram.left + diagram.width) * perMm + 2,
        bottom: (diagram.top + diagram.height) * perMm + 2 }) };
    }
    triangleBoxes = aids.vectors ? DrawTriangle(g, perMm, perCss) : [];
  }

  // A box of the overlay emptied, the margins in it drawn again.
  function ClearBox(g, b, perMm, perCss) {
    g.clearRect(b.left, b.top, b.right - b.left, b.bottom - b.top);
    if (!aids.trueAngles) return;
    g.save();
    g.beginPath();
    g.rect(b.left, b.top, b.right - b.left, b.bottom - b.top);
    g.clip();
    DrawMargins(g, perMm, perCss);
    g.restore();
  }

  // Whether two boxes share a pixel.
  function Meet(a, b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  }

  function HideAids() {
    aidCanvas.hidden = true;
    aidCanvas.width = 0;
    aidCanvas.height = 0;
    marginsKey = '';
    triangleBoxes = [];
    diagramShown = null;
  }

  // Outside the page shown, a true-angles mapping leaves room that shows
  // nothing of the page: covered, as the window's edge covers it without it.
  function DrawMargins(g, perMm, perCss) {
    // Emscripten's optimiser reads no destructuring, so the parts go by index.
    const page = aids.page.map((v) => v * perMm);
    const left = page[0];
    const top = page[1];
    const width = page[2];
    const height = page[3];
    const w = aidCanvas.width;
    const h = aidCanvas.height;
    g.fillStyle = kMargin;
    g.fillRect(0, 0, w, top);
    g.fillRect(0, top + height, w, h - top - height);
    g.fillRect(0, top, left, height);
    g.fillRect(left + width, top, w - left - width, height);
    g.strokeStyle = kPageEdge;
    g.lineWidth = perCss;
    g.strokeRect(left, top, width, height);
  }

  // Draws the triangle and its readout; returns the boxes of device pixels
  // they cover, with a margin for the line ends and the text's smoothing.
  function DrawTriangle(g, perMm, perCss) {
    const reach = 2 * kArrowWidth * perCss + 2;
    const box = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity };
    const cover = (x, y, pad) => {
      box.left = Math.min(box.left, x - pad);
      box.top = Math.min(box.top, y - pad);
      box.right = Math.max(box.right, x + pad);
      box.bottom = Math.max(box.bottom, y + pad);
    };
    const boxes = [];
    StrokeSegments(g, aids.segments, perMm, perCss, false);
    for (const s of aids.segments) {
      cover(s[0] * perMm, s[1] * perMm, reach);
      cover(s[2] * perMm, s[3] * perMm, reach);
    }
    if (aids.readout.length === 0) {
      if (box.left !== Infinity) boxes.push(Clamped(box));
      return boxes;
    }
    g.save();
    g.scale(perCss, perCss);
    const lineHeight = readoutLine;
    let width = 0;
    if (readoutWidths.size > 64) readoutWidths.clear();
    for (const line of aids.readout) {
      let w = readoutWidths.get(line);
      if (w === undefined) {
        w = g.measureText(line).width;
        readoutWidths.set(line, w);
      }
      width = Math.max(width, w);
    }
    const boxWidth = width + 2 * kReadoutPadding;
    const boxHeight = lineHeight * aids.readout.length + 2 * kReadoutPadding;
    const at = aids.readoutAt;  // x, y, to the left, above
    const area = { width: aidCanvas.width / perCss, height: aidCanvas.height / perCss };
    let left = at[0] * kCssPixelsPerMillimetre - (at[2] ? boxWidth : 0);
    let top = at[1] * kCssPixelsPerMillimetre - (at[3] ? boxHeight : 0);
    // Kept inside the window when the ship is near its right or bottom edge.
    left = Math.max(0, Math.min(left, area.width - boxWidth));
    top = Math.max(0, Math.min(top, area.height - boxHeight));
    g.fillStyle = 'rgba(0, 0, 0, 0.667)';
    g.fillRect(left, top, boxWidth, boxHeight);
    g.fillStyle = '#dcdcdc';
    aids.readout.forEach((line, i) => {
      g.fillText(line, left + kReadoutPadding, top + kReadoutPadding + i * lineHeight);
    });
    g.restore();
    cover(left * perCss, top * perCss, 2);
    cover((left + boxWidth) * perCss, (top + boxHeight) * perCss, 2);
    boxes.push(Clamped(box));
    return boxes;
  }

  // Each segment: x1, y1, x2, y2, colour, faint. In the diagram, on its dark
  // box, the faint part is drawn stronger and as wide as the others; its
  // heading ship and scale bar are thin.
  function StrokeSegments(g, segments, perMm, perCss, diagram) {
    for (const s of segments) {
      const faint = s[5];
      const thin = (faint && !diagram) || (diagram && s[4] === kDiagramGrey);
      g.globalAlpha = faint ? (diagram ? kDiagramFaintAlpha : kFaintAlpha) : 1;
      g.strokeStyle = s[4];
      g.lineWidth = (thin ? kFaintWidth : kArrowWidth) * perCss;
      g.beginPath();
      g.moveTo(s[0] * perMm, s[1] * perMm);
      g.lineTo(s[2] * perMm, s[3] * perMm);
      g.stroke();
    }
    g.globalAlpha = 1;
  }

  // The velocity diagram: its box, the arrows, the labels kept inside the box
  // and the legend along its bottom, as the desktop window paints it. Its
  // text is drawn in the readout's font, scaled down to the diagram's size
  // (setting a canvas's font costs a style pass).
  function DrawDiagram(g, d, perMm, perCss) {
    const left = d.left * perMm;
    const top = d.top * perMm;
    const width = d.width * perMm;
    const height = d.height * perMm;
    g.fillStyle = kDiagramFill;
    g.fillRect(left, top, width, height);
    g.strokeStyle = kDiagramEdge;
    g.lineWidth = perCss;
    g.strokeRect(left, top, width, height);
    // Nothing of it leaves its box, which is all the next frame clears of it.
    g.save();
    g.beginPath();
    g.rect(left, top, width, height);
    g.clip();
    StrokeSegments(g, d.segments, perMm, perCss, true);

    const k = kDiagramTextScale * perCss;
    const lineHeight = readoutLine * kDiagramTextScale * perCss;
    for (const l of d.labels) {
      const w = g.measureText(l.text).width * k;
      let x = l.x * perMm - (l.alignX < 0 ? w : l.alignX === 0 ? w / 2 : 0);
      let y = l.y * perMm - (l.alignY < 0 ? lineHeight : l.alignY === 0 ? lineHeight / 2 : 0);
      x = Math.min(Math.max(x, left + 1), Math.max(left + 1, left + width - 1 - w));
      y = Math.min(Math.max(y, top + 1), Math.max(top + 1, top + height - 1 - lineHeight));
      g.setTransform(k, 0, 0, k, x, y);
      g.fillStyle = l.colour;
      g.fillText(l.text, 0, 0);
    }
    g.setTransform(1, 0, 0, 1, 0, 0);
    let x = d.legendX * perMm;
    const y = d.legendY * perMm;
    for (const e of d.legend) {
      g.globalAlpha = e.faint ? kDiagramFaintAlpha : 1;
      g.strokeStyle = e.colour;
      g.lineWidth = kArrowWidth * perCss;
      g.beginPath();
      g.moveTo(x, y);
      g.lineTo(x + kSwatchMm * perMm, y);
      g.stroke();
      g.globalAlpha = 1;
      x += (kSwatchMm + kSwatchGapMm) * perMm;
      g.setTransform(k, 0, 0, k, x, y - lineHeight / 2);
      g.fillStyle = e.colour;
      g.fillText(e.text, 0, 0);
      g.setTransform(1, 0, 0, 1, 0, 0);
      x += g.measureText(e.text).width * k + kEntryGapMm * perMm;
    }
    g.restore();
  }

  // A box in whole device pixels on the overlay.
  function Clamped(box) {
    return {
      left: Math.max(0, Math.floor(box.left)), top: Math.max(0, Math.floor(box.top)),
      right: Math.min(aidCanvas.width, Math.ceil(box.right)),
      bottom: Math.min(aidCanvas.height, Math.ceil(box.bottom)),
    };
  }

  // --- The flight log -----------------------------------------------------

  function LogWindow() {
    return document.getElementById('log-window');
  }

  function SplitRows(text) {
    return text.split('\n').filter((line) => line !== '').map((line) => line.split(','));
  }

  // The panel's place, kept for the rest of the page's life (Play again
  // included): floating at a place and size of the pupil's, or docked below
  // the picture, which then gives up the room the panel takes.
  const kLogDockedShare = 0.36;
  const kLogMinWidth = 260;
  const kLogMinHeight = 200;
  let logPlace = { docked: false, left: null, top: null, width: null, height: null };

  // The table renders only the rows in view, in a fixed row height, so that
  // a new entry costs the same at 500 rows as at 10: each row rendered is
  // placed at its own height in the body, a box of its own whose layout
  // touches nothing else (the table's elements are laid out as blocks for
  // that, and keep their roles). The body grows by blocks of rows, ahead of
  // the log, as laying the table out again costs more than all else an entry
  // does; the box around the table, as high as every row together, clips
  // the rows ahead and gives the scroll its extent. It follows the newest row
  // unless the pupil scrolled away.
  const kRowHeight = 18;
  const kRowsBeyond = 4;
  const kBodyBlock = 64;
  let logTable = null;  // { scroll, body, top, bottom, pool, headHeight, follow, shown }

  // A cell as the table shows it: rounded to its column's decimals on screen,
  // the full value on hover (and in the CSV).
  function ShortCell(column, text) {
    const decimals = ui.log.columns[column].decimals;
    const value = Number(text);
    return decimals > 0 && text !== '' && Number.isFinite(value) ? value.toFixed(decimals) : text;
  }

  function BuildTable(columns) {
    const scroll = document.getElementById('log-scroll');
    const table = document.getElementById('log-table');
    const body = table.tBodies[0];
    table.setAttribute('role', 'table');
    table.tHead.setAttribute('role', 'rowgroup');
    table.tHead.rows[0].setAttribute('role', 'row');
    for (const th of table.tHead.rows[0].cells) th.setAttribute('role', 'columnheader');
    body.setAttribute('role', 'rowgroup');
    const extent = document.createElement('div');
    extent.id = 'log-extent';
    table.before(extent);
    extent.appendChild(table);
    logTable = { scroll, table, body, extent, pool: [], columns, headHeight: -1, bodyRows: -1,
                 follow: true, first: 0, count: 0, shownRows: -1, pending: false };
    scroll.addEventListener('scroll', () => {
      const t = logTable;
      t.follow = scroll.scrollTop + scroll.clientHeight >= scroll.scrollHeight - kRowHeight / 2;
      if (t.pending) return;
      t.pending = true;
      requestAnimationFrame(() => {
        t.pending = false;
        if (!LogWindow().hidden) RenderTable(false);
      });
    });
  }

  function ClearTable() {
    const t = logTable;
    for (const tr of t.pool) tr.remove();
    t.pool = [];
    t.first = 0;
    t.count = 0;
    t.shownRows = -1;
    t.bodyRows = -1;
    t.follow = true;
  }

  // The rows in view from the table's scroll; `whole` when the panel was just
  // shown or resized (the header is measured again).
  function RenderTable(whole) {
    const t = logTable;
    const n = logRows.length;
    if (whole || t.headHeight < 0) {
      t.headHeight = t.body.offsetTop;
      t.viewHeight = t.scroll.clientHeight;
    }
    const total = t.headHeight + n * kRowHeight;
    const scrollTop = t.follow ? Math.max(0, total - t.viewHeight) : t.scroll.scrollTop;
    const inView = Math.ceil(t.viewHeight / kRowHeight) + 2 * kRowsBeyond;
    const first = Math.max(0, Math.min(n - inView,
                                       Math.floor((scrollTop - t.headHeight) / kRowHeight) - kRowsBeyond));
    const count = Math.min(n, inView);
    const from = Math.max(0, first);
    while (t.pool.length < count) {
      const tr = document.createElement('tr');
      tr.setAttribute('role', 'row');
      tr.cellTexts = [];
      tr.cellTitles = [];
      for (let c = 0; c < t.columns; ++c) {
        const td = tr.appendChild(document.createElement('td'));
        td.setAttribute('role', 'cell');
        if (ui.log.columns[c].word) td.className = 'word';
        td.style.width = t.table.tHead.rows[0].cells[c].style.width;
        // A cell keeps its one text node: changing the node's text is laid
        // out again, where a new node would be styled first.
        tr.cellTexts.push(td.appendChild(document.createTextNode('')));
        tr.cellTitles.push('');
      }
      t.body.appendChild(tr);
      t.pool.push(tr);
    }
    while (t.pool.length > count) t.pool.pop().remove();
    // Entry i has row i % count of the pool: as the window moves by a row,
    // only the row that left it is filled again and moved to the other end
    // (by its place, not in the document, which would cost the browser a
    // new style for it).
    for (let k = 0; k < count; ++k) {
      const i = from + k;
      const tr = t.pool[i % count];
      // A row drawn already for this entry stays as it is, unless the entry
      // changed (the last one gets its command at the next second).
      if (tr.entry === i && tr.text === logRows[i].join(',')) continue;
      tr.entry = i;
      tr.text = logRows[i].join(',');
      tr.setAttribute('aria-rowindex', String(i + 2));
      tr.style.transform = 'translateY(' + i * kRowHeight + 'px)';
      // Only the cells whose text changed are touched: the last entry's
      // command, or a row taken over by a new entry.
      logRows[i].forEach((cell, c) => {
        const short = ShortCell(c, cell);
        const text = tr.cellTexts[c];
        if (text.data !== short) text.data = short;
        const title = short !== cell ? cell : '';
        if (tr.cellTitles[c] === title) return;
        tr.cellTitles[c] = title;
        if (title !== '') tr.cells[c].title = title;
        else tr.cells[c].removeAttribute('title');
      });
    }
    const bodyRows = Math.ceil(Math.max(n, 1) / kBodyBlock) * kBodyBlock;
    if (t.bodyRows !== bodyRows) {
      t.body.style.height = bodyRows * kRowHeight + 'px';
      t.bodyRows = bodyRows;
    }
    if (t.shownRows !== n || whole) {
      t.extent.style.height = t.headHeight + n * kRowHeight + 'px';
      t.table.setAttribute('aria-rowcount', String(n + 1));
      t.shownRows = n;
    }
    if (t.follow && Math.abs(t.scroll.scrollTop - scrollTop) >= 1) t.scroll.scrollTop = scrollTop;
  }

  // The table and the plot follow the log: a new flight reads it anew,
  // otherwise only the last row shown (it gets its command when the next
  // second begins) and the rows after it. Opening the panel leaves the focus
  // where it was: the pupil flies on with A and S.
  function ShowLog() {
    const panel = LogWindow();
    if (!aids.log) {
      if (!panel.hidden) HideLog();
      return;
    }
    if (panel.hidden) {
      panel.hidden = false;
      PlaceLog();
      RenderLog(true);
      return;
    }
    // Once a frame at most: a held key runs many commands between two frames,
    // and the table's layout is the browser's, once for all of them.
    if (logPending) return;
    logPending = true;
    requestAnimationFrame(() => {
      logPending = false;
      if (running && aids !== null && aids.log) RenderLog(false);
    });
  }

  // Hiding the panel that holds the focus gives it back to where it came
  // from, or to the switch.
  function HideLog() {
    const panel = LogWindow();
    const hadFocus = panel.contains(document.activeElement);
    const opener = logOpener;
    panel.hidden = true;
    logOpener = null;
    if (logPlace.docked) DockForm(false);
    if (hadFocus) FocusBack(opener, aidButtons.find((b) => b.design.field === 'log'));
  }

  function RenderLog(whole) {
    const flight = asm._taldrift_log_flight();
    const size = asm._taldrift_log_size();
    if (flight !== logFlight || size < logRows.length) {
      logFlight = flight;
      logRows = [];
      ClearTable();
    }
    const from = Math.max(0, logRows.length - 1);
    const rows = SplitRows(ReadText(asm._taldrift_log_rows(from)));
    let changed = false;
    rows.forEach((cells, k) => {
      const i = from + k;
      const old = logRows[i];
      if (old !== undefined && old.join(',') === cells.join(',')) return;
      changed = true;
      logRows[i] = cells;
    });
    // The plot first: the table's scroll lays the panel out, once for both.
    if (changed || whole) {
      PlotLog();
      RenderTable(whole);
    }
  }

  // Speed and the two velocity components (in m/s, as speed is) against the
  // second, one point a second. The points are kept in the data's own units
  // (the second, the value upside down) and only new entries add points; one
  // transform fits them all to the plot's box. The axes' numbers are HTML
  // over the plot's edges, placed in percent of its box, so that they keep
  // their shape when the plot is stretched.
  const kPlotWidth = 400;
  const kPlotHeight = 150;
  let plot = null;  // { data, axis, lines, points, low, high, flight, ticks, second, series }

  // The index of the log's column with this name in the table of controls.
  function BuildPlot() {
    const perUnit = ui.log.metresPerUnit;
    const { speed, vx, vy } = ui.log.plot;
    const series = [
      { name: 'speed', value: (r) => Number(r[speed]) },
      { name: 'vx', value: (r) => Number(r[vx]) * perUnit },
      { name: 'vy', value: (r) => Number(r[vy]) * perUnit },
    ];
    const svg = document.getElementById('log-plot');
    const ns = 'http://www.w3.org/2000/svg';
    const grid = svg.appendChild(document.createElementNS(ns, 'g'));
    grid.setAttribute('class', 'grid');
    const axis = svg.appendChild(document.createElementNS(ns, 'line'));
    axis.setAttribute('class', 'axis');
    axis.setAttribute('x1', '0');
    axis.setAttribute('x2', String(kPlotWidth));
    const data = svg.appendChild(document.createElementNS(ns, 'g'));
    const lines = series.map((one) => {
      const line = data.appendChild(document.createElementNS(ns, 'polyline'));
      line.setAttribute('class', one.name);
      line.dataset.series = one.name;
      return line;
    });
    plot = { svg, ns, grid, data, axis, lines, points: 0, low: 0, high: 1, flight: -1, ticks: '',
             second: ui.log.plot.time, series };
  }

  // Round steps for an axis: 1, 2 or 5 times a power of ten, about `parts`
  // of them over the range.
  function TickStep(range, parts) {
    const rough = range / parts;
    const power = Math.pow(10, Math.floor(Math.log10(rough)));
    for (const m of [1, 2, 5, 10]) {
      if (m * power >= rough) return m * power;
    }
    return 10 * power;
  }

  // Round numbers from below `low` to beyond `high`, in round steps of at
  // least `least`.
  function Ticks(low, high, parts, least = 0) {
    const step = Math.max(least, TickStep(Math.max(high - low, 1e-9), parts));
    const start = Math.floor(low / step + 1e-9) * step;
    const end = Math.max(start + step, Math.ceil(high / step - 1e-9) * step);
    const values = [];
    for (let k = 0; start + k * step <= end + step * 1e-9; ++k) {
      const v = start + k * step;
      values.push(Math.abs(v) < step * 1e-9 ? 0 : Math.round(v * 1e6) / 1e6);
    }
    return { start: values[0], end: values[values.length - 1], values };
  }

  function PlaceTicks(holder, values, at) {
    holder.replaceChildren();
    for (const v of values) {
      const label = holder.appendChild(document.createElement('span'));
      label.textContent = String(v);
      label.style[at.side] = at.percent(v) + '%';
    }
  }

  function DrawAxes(x, y) {
    const span = y.end - y.start;
    PlaceTicks(document.getElementById('log-x-ticks'), x.values,
               { side: 'left', percent: (v) => 100 * v / x.end });
    PlaceTicks(document.getElementById('log-y-ticks'), y.values,
               { side: 'top', percent: (v) => 100 * (y.end - v) / span });
    plot.grid.replaceChildren();
    const line = (x1, y1, x2, y2) => {
      const l = plot.grid.appendChild(document.createElementNS(plot.ns, 'line'));
      l.setAttribute('x1', String(x1));
      l.setAttribute('y1', String(y1));
      l.setAttribute('x2', String(x2));
      l.setAttribute('y2', String(y2));
    };
    for (const v of x.values) line(kPlotWidth * v / x.end, 0, kPlotWidth * v / x.end, kPlotHeight);
    for (const v of y.values) {
      const at = kPlotHeight * (y.end - v) / span;
      line(0, at, kPlotWidth, at);
    }
  }

  function PlotLog() {
    // A new flight starts the plot anew, even when the panel was closed while
    // it began and the new flight has as many points by now as the old.
    if (plot.flight !== logFlight || plot.points > logRows.length || logRows.length === 0) {
      for (const line of plot.lines) line.points.clear();
      plot.points = 0;
      plot.low = 0;
      plot.high = 1;
      plot.flight = logFlight;
      plot.ticks = '';
    }
    for (; plot.points < logRows.length; ++plot.points) {
      const r = logRows[plot.points];
      plot.series.forEach((series, k) => {
        const v = series.value(r);
        plot.low = Math.min(plot.low, v);
        plot.high = Math.max(plot.high, v);
        const point = plot.svg.createSVGPoint();
        point.x = Number(r[plot.second]);
        point.y = -v;
        plot.lines[k].points.appendItem(point);
      });
    }
    // The axes end at round numbers beyond the data: the transform, the
    // numbers and the grid change only when the flight outgrows them, and a
    // new entry adds its three points and nothing else.
    // The time axis in whole seconds.
    const x = Ticks(0, Math.max(1, logRows.length - 1), 5, 1);
    const y = Ticks(plot.low, plot.high, 4);
    const key = [x.end, y.start, y.end].join(' ');
    if (key === plot.ticks) return;
    plot.ticks = key;
    const sx = kPlotWidth / x.end;
    const sy = kPlotHeight / (y.end - y.start);
    const zero = kPlotHeight + y.start * sy;
    plot.data.setAttribute('transform', `matrix(${sx} 0 0 ${sy} 0 ${zero})`);
    plot.axis.setAttribute('y1', String(zero));
    plot.axis.setAttribute('y2', String(zero));
    DrawAxes(x, y);
    plot.svg.setAttribute('aria-label', 'Speed, vx and vy in m/s against time in seconds, ' +
                          'the time axis from 0 to ' + x.end + ' s, the speed axis from ' +
                          y.start + ' to ' + y.end + ' m/s');
  }

  // The log panel's export: the log exactly as the desktop's export saves it.
  function ExportLog() {
    if (!running) return;
    Download(ReadText(asm._taldrift_log_csv()), 'taldrift-flight-log.csv', 'text/csv');
  }

  // Hands the browser a file to save: text under a name it offers.
  function Download(text, name, type) {
    const url = URL.createObjectURL(new Blob([text], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(url), 0);
  }

  // --- The log panel's place ---------------------------------------------

  // The panel stays inside the page: a place or size that would take it past
  // an edge (a drag, a resize of the panel or of the window) is pulled back.
  function PlaceLog() {
    const panel = LogWindow();
    const dock = document.getElementById('log-dock');
    dock.setAttribute('aria-pressed', logPlace.docked ? 'true' : 'false');
    dock.firstChild.textContent = logPlace.docked ? 'Float' : 'Dock below';
    panel.classList.toggle('docked', logPlace.docked);
    if (logPlace.docked) {
      panel.style.left = panel.style.top = panel.style.width = '';
      panel.style.height = Math.round(window.innerHeight * kLogDockedShare) + 'px';
      DockForm(true);
      return;
    }
    DockForm(false);
    const pageWidth = window.innerWidth;
    const pageHeight = window.innerHeight;
    const width = Math.max(Math.min(kLogMinWidth, pageWidth),
                           Math.min(logPlace.width ?? DefaultLogWidth(pageWidth), pageWidth));
    const height = Math.max(Math.min(kLogMinHeight, pageHeight),
                            Math.min(logPlace.height ?? Math.min(460, pageHeight - 64), pageHeight));
    const left = Math.max(0, Math.min(logPlace.left ?? pageWidth - width - 8, pageWidth - width));
    const top = Math.max(0, Math.min(logPlace.top ?? 56, pageHeight - height));
    panel.style.left = left + 'px';
    panel.style.top = top + 'px';
    panel.style.width = width + 'px';
    panel.style.height = height + 'px';
  }

  // At first a third of a wide window at most, so that most of the course
  // stays in sight beside it.
  function DefaultLogWidth(pageWidth) {
    return Math.round(Math.min(480, Math.max(340, pageWidth * 0.3), pageWidth - 16));
  }

  // Docked, the picture ends where the panel begins (the game's resize).
  function DockForm(docked) {
    const bottom = docked ? LogWindow().style.height : '';
    if (form.style.bottom !== bottom) {
      form.style.bottom = bottom;
      ScheduleResize();
    }
  }

  // The title bar moves the panel; the browser's resize handle sizes it.
  function WatchLogPlace() {
    const panel = LogWindow();
    const bar = document.getElementById('log-bar');
    let drag = null;
    bar.addEventListener('pointerdown', (event) => {
      if (logPlace.docked || event.button !== 0 || event.target.closest('button')) return;
      const box = panel.getBoundingClientRect();
      drag = { id: event.pointerId, dx: event.clientX - box.left, dy: event.clientY - box.top };
      bar.setPointerCapture(event.pointerId);
      event.preventDefault();
    });
    bar.addEventListener('pointermove', (event) => {
      if (drag === null || event.pointerId !== drag.id) return;
      logPlace.left = event.clientX - drag.dx;
      logPlace.top = event.clientY - drag.dy;
      PlaceLog();
    });
    const end = (event) => {
      if (drag !== null && event.pointerId === drag.id) drag = null;
    };
    bar.addEventListener('pointerup', end);
    bar.addEventListener('pointercancel', end);
    if (typeof ResizeObserver === 'function') {
      new ResizeObserver(() => {
        if (panel.hidden || logTable === null) return;
        if (!logPlace.docked) {
          const box = panel.getBoundingClientRect();
          if (Math.round(box.width) !== parseInt(panel.style.width, 10) ||
              Math.round(box.height) !== parseInt(panel.style.height, 10)) {
            logPlace.width = Math.round(box.width);
            logPlace.height = Math.round(box.height);
            PlaceLog();
          }
        }
        RenderTable(true);
      }).observe(panel);
    }
    window.addEventListener('resize', () => {
      if (!panel.hidden) PlaceLog();
    });
    document.getElementById('log-dock').addEventListener('click', () => {
      logPlace.docked = !logPlace.docked;
      PlaceLog();
    });
  }

  function BuildLog() {
    BuildPlot();
    const head = document.querySelector('#log-table thead tr');
    head.setAttribute('aria-rowindex', '1');
    for (const column of ui.log.columns) {
      const th = head.appendChild(document.createElement('th'));
      th.scope = 'col';
      th.textContent = column.heading;
      if (column.word) th.className = 'word';
      // Wide enough for the longest word of the header and a value of 3
      // decimals; a header wraps at its spaces.
      const word = Math.max(...column.heading.split(' ').map((w) => w.length));
      th.style.width = Math.max(word, 8) + 1 + 'ch';
    }
    BuildTable(ui.log.columns.length);
    WatchLogPlace();
    const panel = LogWindow();
    for (const b of ui.log.buttons) {
      const element = panel.querySelector(`[data-name="${b.name}"]`);
      element.textContent = b.caption;
      element.setAttribute('aria-label', b.spoken);
      if (b.description !== '') element.setAttribute('aria-description', b.description);
    }
    panel.querySelector('#log-legend .units').textContent =
      '(the table: world units, 1 unit = ' + ui.log.metresPerUnit + ' m)';
    const logSwitch = ui.aids.switches.find((d) => d.field === 'log');
    const close = () => {
      if (running) Run(() => asm._taldrift_set_aid(logSwitch.which, 0));
    };
    document.getElementById('log-export').addEventListener('click', ExportLog);
    document.getElementById('log-close').addEventListener('click', close);
    panel.addEventListener('keydown', (event) => {
      if (event.key === 'Escape' && running) {
        event.preventDefault();
        close();
      }
    });
    // Where the focus came from when it entered the panel, to go back to.
    panel.addEventListener('focusin', (event) => {
      if (!panel.contains(event.relatedTarget)) logOpener = event.relatedTarget;
    });
  }

  // Gives the focus back to `element` when it can still take it, else to
  // `fallback`'s element, else to Start Game.
  function FocusBack(element, fallback) {
    for (const e of [element, fallback ? fallback.element : null]) {
      if (e && e.isConnected && !e.disabled && e.checkVisibility()) {
        e.focus();
        return;
      }
    }
    FocusStartGame();
  }

  // --- Flight records: Save, Open, the replay, Copy code, the kept session --

  // The page's flight files, as on the desktop: the session's record is saved
  // as a .taldrift download; a saved one opens as a replay, which the game's
  // own FlightReplay plays in WebAssembly, second by second, read-only. The
  // record is kept in the browser's storage after every event, so that a
  // reload or a closed tab loses nothing.
  // One more than a record may have: a larger file is refused without being
  // read whole.
  const kMaxRecordRead = 2 * 1024 * 1024 + 1;
  const kPlayIntervalMs = 250;
  const kStoreKey = 'taldrift.session';
  const kKeptKey = 'taldrift.kept';
  // The strip under the results panel and the Open button in the top bar, in
  // twips as the design (the strip's height; the button right of the aids).
  const kStripHeight = 390;
  const kOpenLeft = 12960;
  const kOpenWidth = 1260;

  const records = {
    strip: null, save: null, copy: null, open: null, picker: null,
    bar: null, barParts: null, count: 1, index: 0, playTimer: 0, fileName: '',
    storage: true, storageSaid: false, storedLength: -1, savedLength: -1, underWay: false,
    storedSaved: false,
    // Whether the kept session of the last visit has been taken: until then
    // nothing is written over it.
    opened: false,
  };

  function RecordElement(tag, className, text) {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // The row of the table of controls that describes a file or replay button.
  function FileRow(name) {
    return ui.files.buttons.find((b) => b.name === name);
  }

  // A file or replay button as the table of controls describes it.
  function FileButton(name, onClick) {
    const row = FileRow(name);
    return RecordButton(row.name, row.caption, row.tooltip, onClick);
  }

  function RecordButton(name, caption, title, onClick) {
    const b = RecordElement('button', 'button record', undefined);
    b.type = 'button';
    b.dataset.name = name;
    b.title = title;
    b.appendChild(document.createElement('span')).textContent = caption;
    b.addEventListener('click', onClick);
    return b;
  }

  function BuildRecords() {
    // Save flight... and Copy code along the foot of the results panel; they
    // never take the focus, as on the desktop (the keyboard has Ctrl+S).
    records.strip = form.appendChild(RecordElement('div', 'record-strip'));
    records.strip.hidden = true;
    records.save = records.strip.appendChild(FileButton(ui.roles.save, () => SaveFlight()));
    records.copy = records.strip.appendChild(FileButton(ui.roles.copy, () => CopyCode()));
    for (const b of [records.save, records.copy]) {
      b.tabIndex = -1;
      b.setAttribute('aria-label', b.textContent.replace('...', ''));
    }
    records.open = form.appendChild(FileButton(ui.roles.open, () => OpenFlightAsked()));
    records.open.tabIndex = -1;
    records.open.setAttribute('aria-label', records.open.textContent);
    records.open.setAttribute('aria-keyshortcuts', 'Control+O');
    const exit = byName.get(ui.roles.exit);
    records.open.style.width = CssPixels(kOpenWidth) + 'px';
    records.open.style.height = CssPixels(ui.aids.height) + 'px';
    if (exit) ApplyFont(records.open, exit.design.font);
    PlaceOpenButton();
    window.addEventListener('keydown', OnRecordsKey, true);
    document.addEventListener('dragover', (event) => {
      if (event.dataTransfer && [...event.dataTransfer.types].includes('Files')) {
        event.preventDefault();
        event.dataTransfer.dropEffect = 'copy';
      }
    });
    document.addEventListener('drop', OnDrop);
    window.addEventListener('beforeunload', (event) => {
      if (!running || !records.underWay || Saved()) return;
      event.preventDefault();
      event.returnValue = '';
    });
    // The code label can be selected and copied like any text.
    const code = byName.get(ui.roles.resultCode);
    if (code) code.element.classList.add('selectable');
  }

  // The parts of the records that the first picture does not show: the file
  // picker and the replay's bar (see BuildLater).
  function BuildHiddenRecords() {
    records.picker = document.body.appendChild(document.createElement('input'));
    records.picker.type = 'file';
    records.picker.accept = ui.files.extension;
    records.picker.multiple = true;
    records.picker.hidden = true;
    records.picker.addEventListener('change', () => {
      const files = FilesOfInput(records.picker.files);
      records.picker.value = '';
      OpenFiles(files);
    });
    BuildReplayBar();
  }

  // Keys typed in a question or notice, or on the replay's bar, are theirs
  // (Enter and Space press their buttons); none reaches the game. While a
  // question or a message is up, every key is its own: one typed elsewhere
  // brings the focus back to it, and Escape there answers Cancel.
  function RecordsOwnKey(event) {
    const target = event.target;
    const modal = document.querySelector('.records-box.modal');
    if (modal !== null && !(target instanceof Node && modal.contains(target))) {
      event.preventDefault();
      event.stopPropagation();
      const buttons = modal.querySelectorAll('button');
      if (event.key === 'Escape') buttons[buttons.length - 1].click();
      else buttons[0].focus();
      return true;
    }
    return target instanceof Element &&
           (target.closest('.records-box') !== null || target.closest('#replay-bar') !== null);
  }

  // Right of the switches where the top bar has room; in a page too narrow
  // for it (a tablet upright), in the switches' second row, left of Restart's
  // column, where the picture has nothing but the page.
  function PlaceOpenButton() {
    const restart = byName.get(ui.roles.restart);
    const width = CssPixels(kOpenWidth);
    const narrow = matchMedia('(max-width: ' + (CssPixels(kOpenLeft) + width - 0.02) + 'px)');
    const place = () => {
      const second = narrow.matches && restart !== undefined;
      const left = second ? CssPixels(restart.design.left) - 4 - width : CssPixels(kOpenLeft);
      records.open.style.left = left + 'px';
      records.open.style.top =
        CssPixels(second ? ui.aids.top + ui.aids.height : ui.aids.top) + (second ? 4 : 0) + 'px';
      records.open.classList.toggle('second-row', second);
    };
    place();
    narrow.addEventListener('change', place);
  }

  // Ctrl+S and Ctrl+O are the page's, wherever the focus is, as on the desktop;
  // the browser's own Save and Open do not run.
  function OnRecordsKey(event) {
    if (!running || event.altKey || event.shiftKey || !(event.ctrlKey || event.metaKey)) return;
    const key = event.key.toLowerCase();
    if (key !== 's' && key !== 'o') return;
    event.preventDefault();
    event.stopPropagation();
    if (key === 's') SaveFlight();
    else OpenFlightAsked();
  }

  // --- Saving

  function Pad(n, width) {
    return String(n).padStart(width, '0');
  }

  // The header's date, in UTC as the desktop writes it.
  function RecordDate(now) {
    return `${now.getUTCFullYear()}-${Pad(now.getUTCMonth() + 1, 2)}-${Pad(now.getUTCDate(), 2)} ` +
           `${Pad(now.getUTCHours(), 2)}:${Pad(now.getUTCMinutes(), 2)}:${Pad(now.getUTCSeconds(), 2)} UTC`;
  }

  // NAME-YYYY-MM-DD-HHMM.taldrift at the pupil's own clock: the name's letters
  // and digits, at most 40, as the desktop offers them; the table's default
  // name for a name that has none.
  function RecordFileName(pilot, now) {
    const letters = Array.from(pilot.replace(/[^\p{L}\p{N}]/gu, '')).slice(0, 40).join('');
    const stamp = `${now.getFullYear()}-${Pad(now.getMonth() + 1, 2)}-${Pad(now.getDate(), 2)}-` +
                  `${Pad(now.getHours(), 2)}${Pad(now.getMinutes(), 2)}`;
    return (letters || ui.files.defaultName) + '-' + stamp + ui.files.extension;
  }

  // The session's record, as the desktop's Save flight writes it, in bytes.
  function RecordBytes(date) {
    let bytes = null;
    WithText(date, (ptr, length) => {
      const text = asm._taldrift_record_text(ptr, length);
      bytes = HEAPU8.slice(text, text + asm._taldrift_text_length());
    });
    return bytes;
  }

  function Saved() {
    return records.savedLength === asm._taldrift_record_length();
  }

  function SaveFlight() {
    if (!running || asm._taldrift_replaying() || !asm._taldrift_started()) return;
    const now = new Date();
    const bytes = RecordBytes(RecordDate(now));
    if (bytes === null) return;
    if (bytes.length > kMaxRecordRead - 1 || !asm._taldrift_record_fits()) {
      ShowRecordsMessage(FileRow(ui.roles.save).title, 'This session is too long to be saved as one ' +
                         'flight file. Reload the page and fly the flight again to save it.');
      return;
    }
    Download(bytes, RecordFileName(byName.get(ui.roles.pilotName).element.value, now),
             'application/octet-stream');
    records.savedLength = asm._taldrift_record_length();
    StoreSession();
  }

  // --- Copy code

  function CopyCode() {
    const code = ReadText(asm._taldrift_shown_code());
    if (code === '') return;
    // The Clipboard API, and where a browser refuses it (some do on file://)
    // the older copy of a selection.
    const fallback = () => {
      const area = document.body.appendChild(document.createElement('textarea'));
      area.value = code;
      area.setAttribute('readonly', '');
      area.style.position = 'fixed';
      area.style.opacity = '0';
      const focused = document.activeElement;
      area.select();
      try {
        document.execCommand('copy');
      } finally {
        area.remove();
        if (focused && focused.focus) focused.focus();
      }
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(code).catch(fallback);
    } else {
      fallback();
    }
  }

  // --- Opening

  function OpenFlightAsked() {
    if (!running) return;
    BuildLater();
    records.picker.click();
  }

  function OnDrop(event) {
    if (!event.dataTransfer || ![...event.dataTransfer.types].includes('Files')) return;
    event.preventDefault();
    if (running) FilesOfDrop(event.dataTransfer).then(OpenFiles);
  }

  // One file opens as a replay; several, or a folder, are a class to check
  // (files: [{file, path, inFolder}]).
  function OpenFiles(files) {
    if (files.length === 0) return;
    if (files.length > 1 || files[0].inFolder) {
      ShowClassCheck(files);
      return;
    }
    const file = files[0].file;
    if (file === null) return;
    file.slice(0, kMaxRecordRead).arrayBuffer().then(
      (buffer) => OpenRecordAsked(new Uint8Array(buffer), file.name),
      () => ShowRecordsMessage(FileRow(ui.roles.open).title, file.name + ' cannot be read.'));
  }

  // Opening a saved flight ends the flight under way: asked first, as on the
  // desktop.
  function OpenRecordAsked(bytes, name) {
    if (!running) return;
    if (!asm._taldrift_replaying() && asm._taldrift_flight_under_way()) {
      AskRecords(FileRow(ui.roles.open).title, 'Opening a saved flight ends the flight in this page. ' +
                 'Save it first with Save flight (Ctrl+S) if you want to keep it.\n\nOpen a saved flight ' +
                 'now?', 'Open', () => OpenRecord(bytes, name));
      return;
    }
    OpenRecord(bytes, name);
  }

  // A file that is no flight is refused with its first fault, and the flight
  // under way stays as it was.
  function OpenRecord(bytes, name) {
    if (!running) return false;
    let count = 0;
    WithBytes(bytes, (ptr, length) => {
      count = Run(() => asm._taldrift_replay_open(ptr, length));
    });
    if (count <= 0) {
      ShowRecordsMessage(FileRow(ui.roles.open).title,
                         name + ' is not a flight file that can be replayed:\n' +
                         ReadText(asm._taldrift_replay_error()));
      return false;
    }
    records.fileName = name;
    BeginReplayBar(name, count);
    Present(true);
    // The replay's first second is on the canvas; the benchmark times it.
    performance.mark('taldrift-replay-frame');
    return true;
  }

  // --- The replay bar

  function BuildReplayBar() {
    // Inside the page's landmark, with everything else a pupil uses.
    const landmark = document.getElementById('page') || document.body;
    const bar = landmark.appendChild(RecordElement('div', 'replay-bar'));
    bar.id = 'replay-bar';
    bar.setAttribute('role', 'toolbar');
    bar.setAttribute('aria-label', 'Replay');
    bar.hidden = true;
    const part = (tag, cls, text) => bar.appendChild(RecordElement(tag, cls, text));
    const mark = part('span', 'replay-mark');
    const button = (name, onClick) => {
      const b = bar.appendChild(FileButton(name, onClick));
      b.setAttribute('aria-label', b.title);
      return b;
    };
    const first = button(ui.roles.first, () => SeekReplay(0));
    const back = button(ui.roles.back, () => SeekReplay(records.index - 1));
    const play = button(ui.roles.play, () => TogglePlay());
    const forward = button(ui.roles.forward, () => SeekReplay(records.index + 1));
    const last = button(ui.roles.last, () => SeekReplay(records.count - 1));
    const slider = part('input', 'replay-slider');
    slider.type = 'range';
    slider.min = '0';
    slider.step = '1';
    slider.setAttribute('aria-label', ui.files.slider);
    slider.addEventListener('input', () => SeekReplay(Number(slider.value)));
    const where = part('span', 'replay-where');
    where.setAttribute('aria-label', ui.files.position);
    where.setAttribute('aria-live', 'off');
    const leave = button(ui.roles.leave, () => LeaveReplay());
    leave.setAttribute('aria-label', leave.textContent);
    records.bar = bar;
    records.barParts = { mark, first, back, play, forward, last, slider, where, leave };
  }

  function BeginReplayBar(name, count) {
    // A record that opens before the page built its hidden parts builds them.
    BuildLater();
    PauseReplay();
    const p = records.barParts;
    records.count = Math.max(1, count);
    p.mark.textContent = 'REPLAY, read-only: ' + name;
    p.slider.max = String(records.count - 1);
    // Room for the longest position, so that the bar does not shift as it plays.
    p.where.style.minWidth = (String(records.count).length * 2 + 7) + 'ch';
    records.bar.hidden = false;
    ShowReplayIndex(asm._taldrift_replay_index());
  }

  function ShowReplayIndex(index) {
    const p = records.barParts;
    records.index = index;
    if (p.slider.value !== String(index)) p.slider.value = String(index);
    // The second shown and the last, as the Time label counts them.
    p.where.textContent = `${index} s of ${records.count - 1} s`;
    p.first.disabled = p.back.disabled = index <= 0;
    p.forward.disabled = p.last.disabled = index + 1 >= records.count;
  }

  function SeekReplay(index) {
    if (!running || !asm._taldrift_replaying()) return;
    const shown = Run(() => asm._taldrift_replay_seek(index));
    ShowReplayIndex(shown);
  }

  function PauseReplay() {
    if (records.playTimer !== 0) clearInterval(records.playTimer);
    records.playTimer = 0;
    if (records.barParts) records.barParts.play.firstChild.textContent = FileRow(ui.roles.play).caption;
  }

  function TogglePlay() {
    if (records.playTimer !== 0) {
      PauseReplay();
      return;
    }
    // From the end, playing starts again at the beginning.
    if (records.index + 1 >= records.count) SeekReplay(0);
    records.barParts.play.firstChild.textContent = ui.files.pause;
    records.playTimer = setInterval(() => {
      if (records.index + 1 >= records.count) {
        PauseReplay();
        return;
      }
      SeekReplay(records.index + 1);
    }, kPlayIntervalMs);
  }

  // The replay goes; the page's own flight is drawn again at the present size
  // and a fresh flight begins, as on the desktop.
  function LeaveReplay() {
    PauseReplay();
    if (records.bar) records.bar.hidden = true;
    if (running && asm._taldrift_replaying()) Run(() => asm._taldrift_replay_leave());
    Present(true);
  }

  // --- Notices and questions

  // A small box over the page with a message and its buttons; the first
  // button takes the focus, and Escape is the last one.
  function RecordsBox(title, message, buttons) {
    const box = document.body.appendChild(RecordElement('div', 'records-box'));
    box.setAttribute('role', 'alertdialog');
    box.setAttribute('aria-label', title);
    box.appendChild(RecordElement('div', 'records-title', title));
    const text = box.appendChild(RecordElement('div', 'records-text', message));
    text.id = 'records-text-' + Math.random().toString(36).slice(2);
    box.setAttribute('aria-describedby', text.id);
    const row = box.appendChild(RecordElement('div', 'records-buttons'));
    const focused = document.activeElement;
    const close = () => {
      box.remove();
      if (focused && focused.isConnected && focused.focus) focused.focus();
    };
    const made = buttons.map((b) => {
      const element = row.appendChild(RecordButton('', b.caption, b.caption, () => {
        close();
        if (b.action) b.action();
      }));
      element.dataset.name = b.name || '';
      return element;
    });
    box.addEventListener('keydown', (event) => {
      event.stopPropagation();
      if (event.key === 'Escape') made[made.length - 1].click();
    });
    // Once the event that brought it up is over, as a panel takes the focus.
    if (made.length > 0) {
      made[0].focus();
      setTimeout(() => {
        if (box.isConnected) made[0].focus();
      }, 0);
    }
    return box;
  }

  // A message and a question wait for their answer: the game takes no key
  // meanwhile.
  function ShowRecordsMessage(title, message) {
    const box = RecordsBox(title, message, [{ caption: 'OK', name: 'RecordsOk' }]);
    box.classList.add('modal');
    return box;
  }

  function AskRecords(title, message, yes, action) {
    const box = RecordsBox(title, message, [{ caption: yes, name: 'RecordsYes', action },
                                            { caption: 'Cancel', name: 'RecordsCancel' }]);
    box.classList.add('modal');
    return box;
  }

  // --- Keeping the session in the browser

  function Storage() {
    try {
      return window.localStorage;
    } catch (e) {
      return null;
    }
  }

  // Said once a visit: where the browser refuses its storage, the page goes on
  // and cannot keep flights.
  function StorageRefused() {
    records.storage = false;
    if (records.storageSaid) return;
    records.storageSaid = true;
    const box = RecordsBox('Flights are not kept', 'This browser does not let the page keep ' +
                           'your flight (a private window, for example): a reload or a closed ' +
                           'tab loses it. Save your flight with Save flight... before you leave.',
                           [{ caption: 'OK', name: 'RecordsOk' }]);
    box.classList.add('records-notice');
  }

  // After every event: the record, when it has grown or changed, with what
  // the notice at the next start needs.
  function StoreSession() {
    if (!running || asm._taldrift_replaying()) return;
    records.underWay = asm._taldrift_flight_under_way() !== 0;
    const length = asm._taldrift_record_length();
    const saved = Saved();
    if (!records.opened || !records.storage ||
        (length === records.storedLength && saved === records.storedSaved)) {
      return;
    }
    // The lines alone: the header's claims take a replay of the session, made
    // only when the kept record is offered again.
    const body = ReadText(asm._taldrift_record_body());
    const value = JSON.stringify({ body, underWay: records.underWay, saved,
                                   name: byName.get(ui.roles.pilotName).element.value, when: Date.now() });
    try {
      const storage = Storage();
      if (storage === null) throw new Error('no storage');
      storage.setItem(kStoreKey, value);
      records.storedLength = length;
      records.storedSaved = saved;
    } catch (e) {
      StorageRefused();
    }
  }

  function ReadStored(storage, key) {
    try {
      const value = JSON.parse(storage.getItem(key) || 'null');
      return value !== null && typeof value.body === 'string' ? value : null;
    } catch (e) {
      return null;
    }
  }

  // At the page's start, before the program records anything: an unsaved
  // record of a flight under way or finished from the last visit, kept apart
  // until the pupil has chosen what to do with it. Null when there is none.
  function TakeKeptSession() {
    const storage = Storage();
    try {
      if (storage === null) throw new Error('no storage');
      const probe = kStoreKey + '.probe';
      storage.setItem(probe, '1');
      storage.removeItem(probe);
      let kept = null;
      for (const key of [kStoreKey, kKeptKey]) {
        const value = ReadStored(storage, key);
        if (value !== null && value.underWay && !value.saved) {
          kept = value;
          break;
        }
      }
      if (kept !== null) storage.setItem(kKeptKey, JSON.stringify(kept));
      else storage.removeItem(kKeptKey);
      return kept;
    } catch (e) {
      // Said once the program runs.
      records.storage = false;
      return null;
    }
  }

  // The kept record is offered as a replay or a download; otherwise the
  // start-up is as ever.
  function OfferKeptSession(kept) {
    if (!records.storage) StorageRefused();
    if (kept === null) return;
    const fileName = RecordFileName(kept.name || '', new Date(kept.when));
    const forget = () => {
      try {
        Storage().removeItem(kKeptKey);
      } catch (e) {
        // The storage is refused now: there is nothing left to forget.
      }
    };
    // The whole record, dated when it was last kept, as it would have been
    // saved then.
    const bytes = () => {
      let record = null;
      WithText(kept.body, (body, bodyLength) => WithText(RecordDate(new Date(kept.when)),
                                                          (date, dateLength) => {
        const ptr = asm._taldrift_record_of(body, bodyLength, date, dateLength);
        record = HEAPU8.slice(ptr, ptr + asm._taldrift_text_length());
      }));
      return record;
    };
    const box = RecordsBox(
      'Your last flight', 'The flight of your last visit was not saved. Open it as a replay, ' +
      'or save it to a file?',
      [{ caption: 'Open as replay', name: 'KeptReplay', action: () => {
         const record = bytes();
         if (record !== null) OpenRecordAsked(record, fileName);
       } },
       { caption: FileRow(ui.roles.save).caption, name: 'KeptSave', action: () => {
         const record = bytes();
         if (record === null) return;
         Download(record, fileName, 'application/octet-stream');
         forget();
       } },
       { caption: 'Not now', name: 'KeptLater' }]);
    box.classList.add('records-notice');
  }

  // A new program records a new session.
  function ResetRecords() {
    records.storedLength = -1;
    records.storedSaved = false;
    records.savedLength = -1;
    records.underWay = false;
  }

  // Exit: the replay goes with the program.
  function EndRecords() {
    PauseReplay();
    if (records.bar) records.bar.hidden = true;
    if (records.strip) records.strip.hidden = true;
  }

  // What the page shows of the records after every handler: the strip under
  // the results panel, the name box read-only in a replay.
  function MirrorRecords() {
    const replaying = asm._taldrift_replaying() !== 0;
    const panel = byName.get(ui.roles.resultsPanel).element;
    const shown = !panel.hidden;
    if (shown) {
      const style = records.strip.style;
      const left = panel.style.left;
      const top = (parseFloat(panel.style.top) + parseFloat(panel.style.height)) + 'px';
      if (style.left !== left) style.left = left;
      if (style.top !== top) style.top = top;
      if (style.width !== panel.style.width) style.width = panel.style.width;
      const height = CssPixels(kStripHeight) + 'px';
      if (style.height !== height) style.height = height;
    }
    SetShown(records.strip, shown);
    SetShown(records.save, !replaying);
    const hasCode = ReadText(asm._taldrift_shown_code()) !== '';
    if (records.copy.disabled === hasCode) records.copy.disabled = !hasCode;
    records.save.disabled = !asm._taldrift_started();
    for (const name of [ui.roles.pilotName, ui.roles.infoText]) {
      const box = byName.get(name).element;
      if (box.readOnly !== replaying) box.readOnly = replaying;
    }
    if (!replaying && records.bar && !records.bar.hidden) {
      PauseReplay();
      records.bar.hidden = true;
    }
  }

  // --- Help ---------------------------------------------------------------

  function HelpLayer() {
    return document.getElementById('help-layer');
  }

  function HelpOpen() {
    return !HelpLayer().hidden;
  }

  // What the help can take the focus to, in order.
  function HelpStops() {
    const window = document.getElementById('help-window');
    return [...window.querySelectorAll('button, a[href], [tabindex="0"]')]
      .filter((e) => e.checkVisibility());
  }

  // Help is modal: the rest of the page is inert while it is open, the focus
  // goes round inside it, and on closing it goes back to the control that
  // opened it.
  function OpenRequestedHelp() {
    const ptr = asm._taldrift_take_help_request();
    if (ptr === 0) return;
    const name = ReadText(ptr);
    const body = document.getElementById('help-body');
    body.replaceChildren();
    if (name === ui.helpDocument) {
      body.appendChild(document.getElementById('help-document').content.cloneNode(true));
    } else {
      const note = body.appendChild(document.createElement('p'));
      note.textContent = 'There is no help document called "' + name + '".';
    }
    const layer = HelpLayer();
    if (layer.hidden) helpOpener = document.activeElement;
    layer.hidden = false;
    SetInert(true);
    body.scrollTop = 0;
    document.getElementById('help-close').focus();
  }

  function CloseHelp() {
    if (!HelpOpen()) return;
    HelpLayer().hidden = true;
    SetInert(false);
    const opener = helpOpener;
    helpOpener = null;
    if (running) FocusBack(opener, byName.get(ui.roles.help));
  }

  function SetInert(on) {
    for (const id of ['form', 'log-window', 'closed-screen']) document.getElementById(id).inert = on;
  }

  function WatchHelp() {
    document.getElementById('help-close').addEventListener('click', CloseHelp);
    // Every key while help is open is the help's, wherever the focus is.
    window.addEventListener('keydown', (event) => {
      if (!HelpOpen()) return;
      if (event.key === 'Escape') {
        event.preventDefault();
        CloseHelp();
        return;
      }
      if (event.key !== 'Tab') return;
      const stops = HelpStops();
      if (stops.length === 0) return;
      const at = stops.indexOf(document.activeElement);
      const next = event.shiftKey ? (at <= 0 ? stops.length - 1 : at - 1)
                                  : (at < 0 || at === stops.length - 1 ? 0 : at + 1);
      event.preventDefault();
      stops[next].focus();
    }, true);
    // A click beside the help leaves the focus in it; one on its text puts
    // the focus on the help's window, which takes it.
    HelpLayer().addEventListener('mousedown', (event) => {
      if (!document.getElementById('help-window').contains(event.target)) event.preventDefault();
    });
    // A focus that leaves the open help comes back.
    document.addEventListener('focusin', (event) => {
      if (HelpOpen() && !HelpLayer().contains(event.target)) {
        document.getElementById('help-close').focus();
      }
    });
    // Only jumps within the document are followed.
    document.getElementById('help-body').addEventListener('click', (event) => {
      const link = event.target.closest('a[href]');
      if (!link) return;
      event.preventDefault();
      const href = link.getAttribute('href');
      if (!href.startsWith('#') || href.length < 2) return;
      const key = decodeURIComponent(href.slice(1));
      const body = document.getElementById('help-body');
      for (const a of body.querySelectorAll('[id], a[name]')) {
        if (a.id === key || a.getAttribute('name') === key) {
          a.scrollIntoView({ block: 'start' });
          return;
        }
      }
    });
  }

  // --- Checking a class ----------------------------------------------------

  // A teacher hands the page several flight records at once (a picker that
  // takes many files or a folder, or a drop): the page checks them with the
  // same code as taldrift-check and shows its table, and Export CSV… saves
  // the same bytes as `taldrift-check --csv` over the same files.

  let classCsv = '';
  let classOpener = null;

  function ClassLayer() {
    return document.getElementById('class-layer');
  }

  // The files of a drop, folders walked: [{file, path, inFolder}]. A folder's
  // files are named by their path from the folder on, as the checker names
  // what it finds.
  async function FilesOfDrop(dataTransfer) {
    const out = [];
    const entries = [];
    for (const item of Array.from(dataTransfer.items || [])) {
      const entry = item.webkitGetAsEntry ? item.webkitGetAsEntry() : null;
      if (entry) entries.push(entry);
      else if (item.kind === 'file') out.push({ file: item.getAsFile(), path: null, inFolder: false });
    }
    const fileOf = (entry) => new Promise((resolve, reject) => entry.file(resolve, reject));
    const readAll = (reader) => new Promise((resolve, reject) => {
      const all = [];
      const next = () => reader.readEntries((batch) => {
        if (batch.length === 0) resolve(all);
        else {
          all.push(...batch);
          next();
        }
      }, reject);
      next();
    });
    const walk = async (entry, inFolder) => {
      const path = entry.fullPath.replace(/^\//, '');
      if (entry.isFile) {
        try {
          out.push({ file: await fileOf(entry), path, inFolder });
        } catch (e) {
          out.push({ file: null, path, inFolder });
        }
      } else if (entry.isDirectory) {
        for (const child of await readAll(entry.createReader())) await walk(child, true);
      }
    };
    for (const entry of entries) await walk(entry, false);
    return out;
  }

  // The files of a file input (one with `multiple`, or a folder picker, whose
  // files carry their path from the folder on).
  function FilesOfInput(fileList) {
    return Array.from(fileList).map((file) => {
      const path = file.webkitRelativePath || '';
      return { file, path: path || null, inFolder: path !== '' };
    });
  }

  // Checks the files ([{file, path, inFolder}], or File objects) and shows
  // the table. A file that cannot be read is handed over empty, with no
  // bytes, and the checker says so.
  async function ShowClassCheck(files) {
    const limit = asm._taldrift_class_max_bytes();
    const read = [];
    for (const item of Array.from(files)) {
      const entry = item instanceof Blob ? { file: item, path: null, inFolder: false } : item;
      const name = entry.path || (entry.file ? entry.file.name : '');
      let bytes = new Uint8Array(0);
      if (entry.file) {
        try {
          bytes = new Uint8Array(await entry.file.slice(0, limit).arrayBuffer());
        } catch (e) {
          bytes = new Uint8Array(0);
        }
      }
      read.push({ name, bytes, modified: entry.file ? entry.file.lastModified : 0,
                  inFolder: !!entry.inFolder });
    }
    asm._taldrift_class_clear();
    for (const f of read) {
      WithBytes(f.bytes, (ptr, length) => WithText(f.name, (namePtr, nameLength) => {
        HEAPU8[namePtr + nameLength] = 0;
        asm._taldrift_class_add(namePtr, ptr, length, f.modified, f.inFolder ? 1 : 0);
      }));
    }
    const ptr = asm._taldrift_class_check();
    const result = JSON.parse(decoder.decode(HEAPU8.subarray(ptr, ptr + asm._taldrift_class_length())));
    ShowClassTable(result);
    return result;
  }

  function ShowClassTable(result) {
    classCsv = result.csv;
    const head = document.querySelector('#class-table thead tr');
    head.replaceChildren();
    for (const name of result.columns) {
      const th = head.appendChild(document.createElement('th'));
      th.scope = 'col';
      th.textContent = name;
    }
    const body = document.querySelector('#class-table tbody');
    body.replaceChildren();
    for (const cells of result.rows) {
      const tr = body.appendChild(document.createElement('tr'));
      cells.forEach((text, k) => {
        const td = tr.appendChild(document.createElement('td'));
        td.textContent = text;
        td.className = 'c-' + result.columns[k];
      });
      tr.className = 'verdict-' + cells[result.verdictColumn];
    }
    document.getElementById('class-summary').textContent = result.summary.trim();
    const layer = ClassLayer();
    if (layer.hidden) classOpener = document.activeElement;
    layer.hidden = false;
    document.getElementById('class-close').focus();
  }

  function CloseClassCheck() {
    const layer = ClassLayer();
    if (layer.hidden) return;
    layer.hidden = true;
    const back = classOpener;
    classOpener = null;
    if (back && back.isConnected && typeof back.focus === 'function') back.focus();
  }

  function ExportClassCsv() {
    if (classCsv !== '') Download(classCsv, 'taldrift-class-check.csv', 'text/csv');
  }

  function WatchClassCheck() {
    document.getElementById('class-close').addEventListener('click', CloseClassCheck);
    document.getElementById('class-export').addEventListener('click', ExportClassCsv);
    const pickFiles = document.getElementById('class-pick-files');
    const pickFolder = document.getElementById('class-pick-folder');
    pickFiles.addEventListener('change', () => {
      if (pickFiles.files.length > 0) ShowClassCheck(FilesOfInput(pickFiles.files));
      pickFiles.value = '';
    });
    pickFolder.addEventListener('change', () => {
      if (pickFolder.files.length > 0) ShowClassCheck(FilesOfInput(pickFolder.files));
      pickFolder.value = '';
    });
    document.getElementById('class-more-files').addEventListener('click', () => pickFiles.click());
    document.getElementById('class-more-folder').addEventListener('click', () => pickFolder.click());
    // A modal dialog: Escape closes it and Tab stays inside it.
    ClassLayer().addEventListener('keydown', (event) => {
      if (event.key === 'Escape') {
        event.preventDefault();
        CloseClassCheck();
        return;
      }
      if (event.key !== 'Tab') return;
      const focusable = Array.from(ClassLayer().querySelectorAll('button, [tabindex="0"]'))
        .filter((e) => !e.disabled && e.offsetParent !== null);
      if (focusable.length === 0) return;
      const first = focusable[0];
      const last = focusable[focusable.length - 1];
      if (event.shiftKey && document.activeElement === first) {
        event.preventDefault();
        last.focus();
      } else if (!event.shiftKey && document.activeElement === last) {
        event.preventDefault();
        first.focus();
      }
    });
  }

  // --- Program start and end ----------------------------------------------

  // Run at each program start, before start-up, with the program's exports.
  // The test build of the page adds one (page/test_hook.js); the handed-out
  // page has none.
  const startHooks = [];

  function StartProgram() {
    asm._taldrift_start_program();
    running = true;
    shown = { cssWidth: -1, cssHeight: -1, deviceWidth: -1, deviceHeight: -1, ratio: 0 };
    shownHelpText = null;
    logFlight = -1;
    spokenMoment = null;
    pictureText = '';
    for (const id of ['spoken', 'spoken-end']) document.getElementById(id).textContent = '';
    for (const c of controls) {
      c.caption = null;
      c.flags = -1;
      c.fore = c.back = null;
    }
    for (const hook of startHooks) hook(asm);
    ResetRecords();
    document.getElementById('closed-screen').hidden = true;
    form.hidden = false;
    // The first picture and the controls' first layout come after Form_Load:
    // shown once, not once for the size and again for the load.
    Resize(false);
    Run(() => asm._taldrift_load());
    // The first focus is on Start Game: Space there starts the flight shown,
    // where Restart would throw the start position away.
    FocusStartGame();
    if (!firstFrameMarked) {
      firstFrameMarked = true;
      performance.mark('taldrift-first-frame');
    }
  }

  // What the first picture does not show is built after it, in the task after
  // the first frame (or at the first event that needs it, if one comes
  // before): the flight log's window, the file picker and the replay's bar,
  // all hidden until the player opens them. Built before the first frame, they
  // took 4 to 5 ms of it.
  let builtLater = false;
  function BuildLater() {
    if (builtLater) return;
    builtLater = true;
    BuildLog();
    BuildHiddenRecords();
  }

  // Exit: a page cannot close its own tab, so the program ends into a closed
  // screen, which can start it again.
  function EndProgram() {
    running = false;
    CloseHelp();
    asm._taldrift_end_program();
    EndRecords();
    aids = null;
    HideLog();
    HideAids();
    image = null;
    form.hidden = true;
    const closed = document.getElementById('closed-screen');
    closed.hidden = false;
    document.getElementById('play-again').focus();
  }

  function Open() {
    // The program is loaded; the benchmark tells this from the first frame.
    performance.mark('taldrift-ready');
    form = document.getElementById('form');
    canvas = document.getElementById('picture');
    context = canvas.getContext('2d', { alpha: false });
    aidCanvas = document.getElementById('aids');
    formSize = { width: form.clientWidth, height: form.clientHeight };
    // The table as the build wrote it into the page: the program's export gives
    // the same text, but its first call costs milliseconds of the first frame.
    ui = JSON.parse(document.getElementById('ui-table').textContent);
    wrapped = new Set(ui.wrapped);
    BuildControls();
    WatchSize();
    WatchHelp();
    WatchClassCheck();
    window.addEventListener('keydown', OnKeyDown, true);
    // A picture the browser dropped (a tab long in the background, a lost
    // context) is shown again from the game's retained pixels; the game's own
    // repaint does not run for it.
    document.addEventListener('visibilitychange', () => {
      if (running && document.visibilityState === 'visible') Present(true);
    });
    canvas.addEventListener('contextrestored', () => {
      if (running) Present(true);
    });
    aidCanvas.addEventListener('contextrestored', () => {
      marginsKey = '';
      if (running && aids !== null) DrawAids();
    });
    document.getElementById('play-again').addEventListener('click', StartProgram);
    BuildRecords();
    StartProgram();
    // The browser's storage is first opened once the first frame is drawn,
    // which it would hold up; the session is kept from then on (the mark
    // tells a test that the last visit's session has been looked for).
    // Captions are fitted again once the fonts are in, as the first fit may
    // have measured a fallback font. Asked after the first frame: before it,
    // the fonts are those the first fit measured with, and fitting again
    // would only repeat it.
    requestAnimationFrame(() => setTimeout(() => {
      BuildLater();
      if (running && aids === null) ShowAids();
      OfferKeptSession(TakeKeptSession());
      records.opened = true;
      StoreSession();
      performance.mark('taldrift-session-kept');
      if (document.fonts && document.fonts.ready) document.fonts.ready.then(FitAllCaptions);
    }, 0));
  }

  // A folder picker for the class check: what it picks is checked.
  function PickClassFolder() {
    document.getElementById('class-pick-folder').click();
  }

  // Open starts the page; Present shows the retained picture again and
  // RenderLog brings the log's table and plot up to date, which the benchmark
  // times; LastCopy tells it the pixels and rectangles the last copy took.
  // ShowClassCheck and the file readers serve the class check's pickers and
  // drops; startHooks run at each program start (the test build adds one).
  return {
    Open, Present, RenderLog, LastCopy: () => lastCopy, ShowClassCheck, FilesOfDrop, FilesOfInput,
    PickClassFolder, startHooks,
  };
})();
