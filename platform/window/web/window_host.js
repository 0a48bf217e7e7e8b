// The page's side of the browser back end (web_window.cpp), hosting only: it places the DOM
// elements of a window and its controls, forwards their events to the program and puts the
// program's pixels on the canvas. Every rule of the dialog is the program's own code.
mergeInto(LibraryManager.library, {
  // The window's geometry goes to the page's style sheet as custom properties (--client-width,
  // --client-height; each control's --x, --y, --w, --h; the painted area's --area-*), in
  // pixels of the client area, so that the page lays the window out at any size: the canvas
  // inside .feeder-client, the controls after it in template order, each marked data-control
  // with its index.
  JsCreateWindow: function (caption, language, width, height) {
    var root = document.createElement("div");
    root.className = "feeder-window";
    root.setAttribute("role", "dialog");
    root.setAttribute("aria-label", UTF8ToString(caption));
    root.style.visibility = "hidden";
    root.style.setProperty("--client-width", width);
    root.style.setProperty("--client-height", height);
    var client = document.createElement("div");
    client.className = "feeder-client";
    var canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    client.appendChild(canvas);
    root.appendChild(client);
    (document.getElementById("feeder") || document.body).appendChild(root);
    document.title = UTF8ToString(caption);
    document.documentElement.lang = UTF8ToString(language);
    Module.feederWindow = {
      root: root, canvas: canvas, image: null, controls: [], area: null, text: "",
      context: canvas.getContext("2d", {alpha: false, desynchronized: true})
    };
    // The keys the dialog handles itself go to the program first, with the focused control.
    var keys = {Tab: 1, Enter: 2, Escape: 3, F1: 4};
    root.addEventListener("keydown", function (event) {
      var key = Object.prototype.hasOwnProperty.call(keys, event.key) ? keys[event.key] : 0;
      if (key === 0) return;
      var modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) |
                      (event.altKey ? 4 : 0) | (event.metaKey ? 8 : 0);
      var index = event.target && event.target.dataset ? event.target.dataset.index : undefined;
      var focus = index === undefined ? -1 : Number(index);
      if (Module._FeederWebKey(key, modifiers, event.repeat ? 1 : 0, focus)) {
        event.preventDefault();
        event.stopPropagation();
      }
    }, true);
  },

  // kind: 0 push button, 1 check box, 2 edit field, 3 static text (ControlKind's order).
  JsCreateControl: function (index, kind, id, caption, x, y, width, height, tabStop, border) {
    var text = UTF8ToString(caption);
    var element, focusable = null;
    if (kind === 0) {
      element = focusable = document.createElement("button");
      element.type = "button";
      element.textContent = text;
    } else if (kind === 1) {
      element = document.createElement("label");
      focusable = document.createElement("input");
      focusable.type = "checkbox";
      var span = document.createElement("span");
      span.textContent = text;
      element.appendChild(focusable);
      element.appendChild(span);
    } else if (kind === 2) {
      element = focusable = document.createElement("input");
      element.type = "text";
      element.value = text;
      element.spellcheck = false;
      element.autocomplete = "off";
      if (!border) element.classList.add("feeder-borderless");
    } else {
      element = document.createElement("div");
      element.textContent = text;
    }
    element.className = "feeder-control feeder-" + ["button", "checkbox", "edit", "text"][kind];
    element.dataset.control = String(index);
    element.style.setProperty("--x", x);
    element.style.setProperty("--y", y);
    element.style.setProperty("--w", width);
    element.style.setProperty("--h", height);
    if (focusable) {
      focusable.dataset.id = String(id);
      focusable.dataset.index = String(index);
      focusable.tabIndex = tabStop ? 0 : -1;
      if (kind !== 2) {
        focusable.addEventListener("click", function () { Module._FeederWebCommand(index); });
      }
    }
    var window_ = Module.feederWindow;
    window_.controls[index] = {element: element, focusable: focusable, kind: kind,
                               label: kind === 1 ? element.lastChild : element};
    window_.root.appendChild(element);
  },

  // The browser cuts what is typed or pasted at maxLength; a text set or read is cut here.
  JsSetTextLimit: function (index, characters) {
    Module.feederWindow.controls[index].element.maxLength = characters;
  },

  JsShowWindow: function (focus) {
    // The page lays the window out before it shows.
    if (typeof Module.onWindowShown === "function") Module.onWindowShown(Module.feederWindow);
    Module.feederWindow.root.style.visibility = "visible";
    // Where the page opens it stays: the focused control is not scrolled to.
    if (focus >= 0) Module.feederWindow.controls[focus].focusable.focus({preventScroll: true});
  },

  JsEndWindow: function (result) {
    Module.feederWindow.controls.forEach(function (control) {
      if (control.focusable) control.focusable.disabled = true;
    });
    if (document.activeElement) document.activeElement.blur();
    if (typeof Module.onDialogEnded === "function") Module.onDialogEnded(result);
  },

  JsSetFocus: function (index) {
    Module.feederWindow.controls[index].focusable.focus();
  },

  JsIsChecked: function (index) {
    return Module.feederWindow.controls[index].focusable.checked ? 1 : 0;
  },

  JsSetChecked: function (index, checked) {
    Module.feederWindow.controls[index].focusable.checked = checked !== 0;
  },

  JsSetText__deps: ["$cutToLimit"],
  JsSetText: function (index, text) {
    var control = Module.feederWindow.controls[index];
    if (control.kind === 2) control.element.value = cutToLimit(UTF8ToString(text), control.element);
    else control.label.textContent = UTF8ToString(text);
  },

  // A control's text in two steps: its length in UTF-8 bytes, then the bytes. A field holds no
  // more than its limit, even when a script has put more into it.
  JsTextLength__deps: ["$cutToLimit"],
  JsTextLength: function (index) {
    var control = Module.feederWindow.controls[index];
    Module.feederWindow.text = control.kind === 2 ? cutToLimit(control.element.value, control.element)
                                                  : control.label.textContent;
    return lengthBytesUTF8(Module.feederWindow.text);
  },

  // The first maxLength UTF-16 units of text, never half of a character.
  $cutToLimit: function (text, field) {
    var limit = field.maxLength;
    if (limit < 0 || text.length <= limit) return text;
    var code = text.charCodeAt(limit - 1);
    return text.slice(0, code >= 0xD800 && code <= 0xDBFF ? limit - 1 : limit);
  },

  JsTakeText: function (buffer, size) {
    stringToUTF8(Module.feederWindow.text, buffer, size);
    Module.feederWindow.text = "";
  },

  JsSetAccessibleText: function (index, name, description) {
    var control = Module.feederWindow.controls[index];
    var element = control.focusable || control.element;
    element.setAttribute("aria-label", UTF8ToString(name));
    if (description) element.setAttribute("aria-description", UTF8ToString(description));
  },

  JsSetPaintedArea: function (x, y, width, height, name, description) {
    var window_ = Module.feederWindow;
    if (!window_.area) {
      window_.area = document.createElement("div");
      window_.area.className = "feeder-painted-area";
      window_.area.setAttribute("role", "img");
      window_.canvas.parentNode.appendChild(window_.area);
    }
    var style = window_.root.style;
    style.setProperty("--area-x", x);
    style.setProperty("--area-y", y);
    style.setProperty("--area-width", width);
    style.setProperty("--area-height", height);
    window_.area.setAttribute("aria-label", UTF8ToString(name));
    window_.area.setAttribute("aria-description", UTF8ToString(description));
  },

  JsStartTimer: function (ms) {
    var handle = setInterval(function () { Module._FeederWebTimer(handle); }, ms);
    return handle;
  },

  JsStopTimer: function (handle) {
    clearInterval(handle);
  },

  // The part (left, top)-(right, bottom) of the RGBA image at pixels onto the canvas.
  JsPutPixels: function (pixels, width, height, left, top, right, bottom) {
    var window_ = Module.feederWindow;
    if (window_.image === null || window_.image.data.buffer !== HEAPU8.buffer) {
      window_.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4),
                                    width, height);
    }
    window_.context.putImageData(window_.image, 0, 0, left, top, right - left, bottom - top);
  },

  // The browser's languages, most preferred first, comma-separated into buffer (size bytes with
  // the terminating zero); returns the list's length in bytes.
  JsUserLanguages: function (buffer, size) {
    var languages = navigator.languages && navigator.languages.length ? navigator.languages
                                                                       : [navigator.language || ""];
    var list = Array.prototype.join.call(languages, ",");
    if (size > 0) stringToUTF8(list, buffer, size);
    return lengthBytesUTF8(list);
  },

  JsMessageBox: function (title, text) {
    window.alert(UTF8ToString(title) + "\n\n" + UTF8ToString(text));
  },
});
