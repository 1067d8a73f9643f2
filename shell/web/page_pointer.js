// The canvas's pointer listeners: each press captures its pointer, so the moves and the release that follow
// come to the canvas wherever they happen; page_pointer.cpp turns them into SDL mouse events.
mergeInto(LibraryManager.library, {
  korvelin_watch_page_pointer: function () {
    var canvas = Module['canvas'];
    var Press = 0, Release = 1, Motion = 2;
    // The pointer (mouse, pen or finger) that pressed, while it holds; others are ignored meanwhile,
    // so a second finger does not start a second drag.
    var holder = null;
    // The buttons of the holder that were reported pressed, as a bit set of the browser's button numbers.
    var pressed = 0;

    function report(kind, button, event) {
      // Pixels of the canvas's picture, which are the window's: the page shows the canvas smaller in CSS pixels
      // (by the device pixel ratio, and more in a small viewport), and the program turns a window pixel into
      // twips by its own scale.
      var box = canvas.getBoundingClientRect();
      var x = Math.floor((event.clientX - box.left) * canvas.width / box.width);
      var y = Math.floor((event.clientY - box.top) * canvas.height / box.height);
      _korvelin_page_pointer_event(kind, button, x, y);
    }
    function press(button, event) {
      pressed |= 1 << button;
      report(Press, button, event);
    }
    function release(button, event) {
      pressed &= ~(1 << button);
      report(Release, button, event);
    }
    function releaseAll(event) {
      for (var button = 0; pressed !== 0; ++button) {
        if (pressed & (1 << button)) release(button, event);
      }
      holder = null;
    }

    canvas.addEventListener('pointerdown', function (event) {
      if (holder !== null && event.pointerId !== holder) return;
      holder = event.pointerId;
      canvas.setPointerCapture(event.pointerId);
      press(event.button, event);
    });
    canvas.addEventListener('pointermove', function (event) {
      if (holder !== null && event.pointerId !== holder) return;
      // With one button held, pressing or letting go of another comes as a move that names it.
      if (holder !== null && event.button >= 0) {
        if (event.buttons & (1 << [0, 2, 1, 3, 4][event.button])) {
          press(event.button, event);
        } else {
          release(event.button, event);
        }
        return;
      }
      report(Motion, -1, event);
    });
    canvas.addEventListener('pointerup', function (event) {
      if (event.pointerId !== holder) return;
      release(event.button, event);
      if (pressed === 0) holder = null;
    });
    // The browser took the pointer away (a finger turned into a gesture, the capture lost): let go there.
    canvas.addEventListener('pointercancel', function (event) {
      if (event.pointerId === holder) releaseAll(event);
    });
    canvas.addEventListener('lostpointercapture', function (event) {
      if (event.pointerId === holder) releaseAll(event);
    });
    // The right button carries beads too, so it opens no menu.
    canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  },
});
