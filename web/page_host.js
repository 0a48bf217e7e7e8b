// The page's own side of the program (feeder_page.cpp): the help panel, the dialog held while
// the address's start-up frames run, and the count of paints. The window itself is the browser
// back end's (Module.feederWindow, window_host.js).
mergeInto(LibraryManager.library, {
  // A held dialog is inert, and the focus comes back where it was when it is released.
  JsPageHold: function (held) {
    var window_ = Module.feederWindow;
    if (held) {
      window_.focusBeforeHold = window_.root.contains(document.activeElement) ? document.activeElement : null;
      window_.root.inert = true;
      window_.root.setAttribute("aria-busy", "true");
    } else {
      window_.root.inert = false;
      window_.root.removeAttribute("aria-busy");
      if (window_.focusBeforeHold) window_.focusBeforeHold.focus({preventScroll: true});
      window_.focusBeforeHold = null;
    }
  },

  // A script variable, not an attribute of the document: one changed 40 times a second costs
  // the browser style work.
  JsPagePainted: function (paints) {
    Module.paints = paints;
  },

  // Shows the help document the page carries (Module.helpDocument: its pages by language, its
  // pictures by name) in a panel, in language where the document has it: beside the dialog
  // where the window has room for both (Module.helpBesideWidth), else over the page. Escape or
  // the close button (closeText, in the program's language) closes it, the focus goes back
  // where it was and the program is told; the dialog runs on meanwhile. Returns 0 when the page
  // has no help document.
  JsShowHelp__deps: ["$helpPanel"],
  JsShowHelp: function (language, closeText) {
    var help = Module.helpDocument;
    if (!help || Object.keys(help.pages).length === 0) return 0;
    var panel = helpPanel();
    var wanted = UTF8ToString(language);
    panel.returnFocus = document.activeElement;
    panel.closeButton.textContent = UTF8ToString(closeText);
    panel.closeButton.lang = wanted;
    panel.show(help.pages[wanted] ? wanted : Object.keys(help.pages)[0]);
    var beside = typeof Module.helpBesideWidth === "function" ? Module.helpBesideWidth() : 0;
    panel.dialog.classList.toggle("feeder-help-beside", beside > 0);
    panel.dialog.style.width = beside > 0 ? beside + "px" : "";
    if (beside > 0) {
      panel.dialog.show();
      document.documentElement.style.setProperty("--help-beside", beside + "px");
      document.body.classList.add("help-beside");
    } else {
      panel.dialog.showModal();
    }
    if (typeof Module.layout === "function") Module.layout();
    return 1;
  },

  $helpPanel: function () {
    if (Module.feederHelp) return Module.feederHelp;
    var help = Module.helpDocument;
    var dialog = document.createElement("dialog");
    dialog.className = "feeder-help";
    var bar = document.createElement("div");
    bar.className = "feeder-help-bar";
    var close = document.createElement("button");
    close.type = "button";
    bar.appendChild(close);
    var frame = document.createElement("iframe");
    dialog.appendChild(bar);
    dialog.appendChild(frame);
    document.body.appendChild(dialog);
    var panel = Module.feederHelp = {dialog: dialog, frame: frame, closeButton: close, returnFocus: null};

    panel.close = function () {
      if (!dialog.open) return;
      dialog.close();
      document.body.classList.remove("help-beside");
      if (typeof Module.layout === "function") Module.layout();
      var back = panel.returnFocus;
      panel.returnFocus = null;
      if (back && back.isConnected && !back.disabled) back.focus({preventScroll: true});
      Module._FeederPageHelpClosed();
    };
    // A page of the document, its pictures put in from the page's own data. Its links stay in
    // the panel: to a section, or to the other language.
    panel.show = function (language) {
      var page = help.pages[language].replace(/src="\.\.\/img\/([^"]+)"/g, function (all, name) {
        return help.pictures[name] ? 'src="' + help.pictures[name] + '"' : all;
      });
      frame.onload = function () {
        var document_ = frame.contentDocument;
        frame.title = document_.title;
        dialog.setAttribute("aria-label", document_.title);
        document_.addEventListener("keydown", function (event) {
          if (event.key === "Escape") {
            event.preventDefault();
            panel.close();
          }
        });
        document_.addEventListener("click", function (event) {
          var link = event.target.closest ? event.target.closest("a[href]") : null;
          if (!link) return;
          var href = link.getAttribute("href");
          var other = link.getAttribute("hreflang");
          if (href.charAt(0) === "#") {
            event.preventDefault();
            var target = document_.getElementById(href.slice(1));
            if (target) target.scrollIntoView();
          } else if (other && help.pages[other]) {
            event.preventDefault();
            panel.show(other);
          }
        });
        frame.contentWindow.focus();
      };
      frame.srcdoc = page;
    };
    close.addEventListener("click", panel.close);
    // Escape on the panel's own bar; a panel beside the dialog gets no cancel event.
    dialog.addEventListener("keydown", function (event) {
      if (event.key === "Escape") {
        event.preventDefault();
        event.stopPropagation();
        panel.close();
      }
    });
    dialog.addEventListener("cancel", function (event) {
      event.preventDefault();
      panel.close();
    });
    return panel;
  },
});
