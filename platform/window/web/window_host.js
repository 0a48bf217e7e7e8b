// The page's side of the browser back end (web_window.cpp), hosting only: it places the DOM
// elements of a window and its controls, forwards their events to the program and puts the
// program's pixels on the canvas. Windows are named by the number the program gives them
// (Module.feederWindows); the first one made is also Module.feederWindow.
var FeederWindowHost = {
  $FeederHost: {
    // A window's control: the element that takes the focus (a push button, a check box's box,
    // an edit field), or a text's own element.
    control: function (number, index) { return Module.feederWindows[number].controls[index]; },
    // The element that shows a control's caption: a check box's is the text beside its box.
    caption: function (control) {
      return control.type === "checkbox" ? control.nextSibling : control;
    },
    // A new element tag, of class className when one is given, at the end of parent.
    append: function (parent, tag, className) {
      var element = parent.appendChild(document.createElement(tag));
      if (className) element.className = className;
      return element;
    },
    // Sets the page style sheet's custom properties in values (name: value).
    setProperties: function (style, values) {
      for (var name in values) style.setProperty(name, values[name]);
    },
  },

  // The window's geometry goes to the page's style sheet as custom properties (--client-width,
  // --client-height; each control's --x, --y, --w, --h; the painted area's --area-*), in
  // pixels of the client area, so that the page lays the window out at any size: the canvas
  // inside .feeder-client, the controls after it in template order, each marked data-control
  // with its index.
  JsCreateWindow: function (number, caption, width, height, keyNames) {
    var root = FeederHost.append(document.getElementById("feeder") || document.body, "div",
                                 "feeder-window");
    root.setAttribute("role", "dialog");
    root.setAttribute("aria-label", UTF8ToString(caption));
    root.style.visibility = "hidden";
    FeederHost.setProperties(root.style, {"--client-width": width, "--client-height": height});
    var canvas = FeederHost.append(FeederHost.append(root, "div", "feeder-client"), "canvas");
    canvas.width = width;
    canvas.height = height;
    var window_ = {
      root: root, canvas: canvas, image: null, controls: [], area: null,
      context: canvas.getContext("2d", {alpha: false, desynchronized: true})
    };
    Module.feederWindows = Module.feederWindows || [];
    Module.feederWindows[number] = window_;
    if (!Module.feederWindow) Module.feederWindow = window_;
    // The keys the dialog handles itself (the program's list) go to the program first, with the
    // focused control.
    var keys = UTF8ToString(keyNames).split(",");
    root.addEventListener("keydown", function (event) {
      var key = keys.indexOf(event.key);
      if (key < 0) return;
      var modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) |
                      (event.altKey ? 4 : 0) | (event.metaKey ? 8 : 0);
      var focus = window_.controls.indexOf(event.target);
      if (Module._FeederWebKey(number, key, modifiers, event.repeat ? 1 : 0, focus)) {
        event.preventDefault();
        event.stopPropagation();
      }
    }, true);
  },

  JsDestroyWindow: function (number) {
    var window_ = Module.feederWindows[number];
    window_.root.remove();
    if (typeof Module.onWindowGone === "function") Module.onWindowGone(window_);
    if (Module.feederWindow === window_) Module.feederWindow = null;
    Module.feederWindows[number] = null;
  },

  // kind: the program's name for it, "button", "checkbox", "edit" or "text"; an edit field takes
  // at most textLimit UTF-16 units of typing and pasting.
  JsCreateControl: function (number, index, kindName, id, caption, x, y, width, height, tabStop,
                             border, textLimit) {
    var text = UTF8ToString(caption), kind = UTF8ToString(kindName);
    var window_ = Module.feederWindows[number];
    var tag = {button: "button", checkbox: "label", edit: "input", text: "div"}[kind];
    var element = FeederHost.append(window_.root, tag, "feeder-control feeder-" + kind);
    var focusable = kind === "checkbox" ? FeederHost.append(element, "input") : element;
    if (kind === "checkbox") {
      focusable.type = "checkbox";
      FeederHost.append(element, "span").textContent = text;
    } else if (kind === "edit") {
      element.type = "text";
      element.value = text;
      element.maxLength = textLimit;
      element.spellcheck = false;
      element.autocomplete = "off";
      if (!border) element.classList.add("feeder-borderless");
    } else {
      if (kind === "button") element.type = "button";
      element.textContent = text;
    }
    element.dataset.control = String(index);
    FeederHost.setProperties(element.style, {"--x": x, "--y": y, "--w": width, "--h": height});
    window_.controls[index] = focusable;
    if (kind !== "text") {
      focusable.dataset.id = String(id);
      focusable.tabIndex = tabStop ? 0 : -1;
    }
    if (kind === "button" || kind === "checkbox") {
      focusable.addEventListener("click", function () { Module._FeederWebCommand(number, index); });
    }
  },

  // A companion window (shown beside the first) is marked so that the page's style sheet
  // places it; its end is not the program's.
  JsShowWindow: function (number, focus, companion) {
    var window_ = Module.feederWindows[number];
    window_.root.classList.toggle("feeder-companion", companion !== 0);
    window_.root.hidden = false;
    // The page lays the window out before it shows.
    if (typeof Module.onWindowShown === "function") Module.onWindowShown(window_);
    window_.root.style.visibility = "visible";
    // Where the page opens it stays: the focused control is not scrolled to.
    if (focus >= 0) window_.controls[focus].focus({preventScroll: true});
  },

  JsHideWindow: function (number) {
    var window_ = Module.feederWindows[number];
    if (window_.root.contains(document.activeElement)) document.activeElement.blur();
    window_.root.hidden = true;
    if (typeof Module.onWindowShown === "function") Module.onWindowShown(window_);
  },

  JsRaiseWindow: function (number) {
    var window_ = Module.feederWindows[number];
    window_.root.scrollIntoView({block: "nearest"});
    var focusable = window_.root.querySelector("[tabindex='0']");
    if (focusable) focusable.focus();
  },

  JsEndWindow: function (number) {
    var window_ = Module.feederWindows[number];
    window_.root.querySelectorAll("[data-id]").forEach(function (control) {
      control.disabled = true;
    });
    if (window_.root.contains(document.activeElement)) document.activeElement.blur();
    var companion = window_.root.classList.contains("feeder-companion");
    if (!companion && typeof Module.onDialogEnded === "function") {
      Module.onDialogEnded(window_);
    }
  },

  JsSetFocus: function (number, index) {
    FeederHost.control(number, index).focus();
  },

  JsIsChecked: function (number, index) {
    return FeederHost.control(number, index).checked ? 1 : 0;
  },

  JsSetChecked: function (number, index, checked) {
    FeederHost.control(number, index).checked = checked !== 0;
  },

  JsSetText: function (number, index, text) {
    var control = FeederHost.control(number, index);
    if (control.type === "text") control.value = UTF8ToString(text);  // an edit field
    else FeederHost.caption(control).textContent = UTF8ToString(text);
  },

  // A control's text into buffer (size bytes with the terminating zero); returns its length in
  // UTF-8 bytes.
  JsText: function (number, index, buffer, size) {
    var control = FeederHost.control(number, index);
    var text = control.type === "text" ? control.value : FeederHost.caption(control).textContent;
    // Half of a surrogate pair left at the end (by a cut that split one) is no character.
    if (/[\uD800-\uDBFF]$/.test(text)) text = text.slice(0, -1);
    if (size > 0) stringToUTF8(text, buffer, size);
    return lengthBytesUTF8(text);
  },

  JsSetAccessibleText: function (number, index, name, description) {
    var control = FeederHost.control(number, index);
    control.setAttribute("aria-label", UTF8ToString(name));
    if (description) control.setAttribute("aria-description", UTF8ToString(description));
  },

  JsSetPaintedArea: function (number, x, y, width, height, name, description) {
    var window_ = Module.feederWindows[number];
    if (!window_.area) {
      window_.area = FeederHost.append(window_.canvas.parentNode, "div", "feeder-painted-area");
      window_.area.setAttribute("role", "img");
    }
    FeederHost.setProperties(window_.root.style, {"--area-x": x, "--area-y": y,
                                                  "--area-width": width, "--area-height": height});
    window_.area.setAttribute("aria-label", UTF8ToString(name));
    window_.area.setAttribute("aria-description", UTF8ToString(description));
  },

  JsStartTimer: function (number, ms) {
    var handle = setInterval(function () { Module._FeederWebTimer(number, handle); }, ms);
    return handle;
  },

  JsStopTimer: function (handle) {
    clearInterval(handle);
  },

  // The part (left, top)-(right, bottom) of the RGBA image at pixels onto the canvas.
  JsPutPixels: function (number, pixels, width, height, left, top, right, bottom) {
    var window_ = Module.feederWindows[number];
    if (window_.image === null || window_.image.data.buffer !== HEAPU8.buffer) {
      window_.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4),
                                    width, height);
    }
    window_.context.putImageData(window_.image, 0, 0, left, top, right - left, bottom - top);
  },

  JsMessageBox: function (title, text) {
    window.alert(UTF8ToString(title) + "\n\n" + UTF8ToString(text));
  },
};
autoAddDeps(FeederWindowHost, "$FeederHost");
mergeInto(LibraryManager.library, FeederWindowHost);
