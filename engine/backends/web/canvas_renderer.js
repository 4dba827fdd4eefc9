// The page side of CanvasRenderer: one 2D context on the game's canvas and a table of uploaded
// pictures, each an image canvas of its own (drawImage from a canvas is fast and synchronous).
mergeInto(LibraryManager.library, {
  $QuorvaneCanvas: {
    canvas: null,
    context: null,
    images: [],
    free: [],
  },

  quorvane_canvas_init__deps: ['$QuorvaneCanvas'],
  quorvane_canvas_init: function(selector) {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas || !canvas.getContext) return 0;
    // Opaque: every frame starts black, and the browser need not blend the page behind it.
    var context = canvas.getContext('2d', {alpha: false});
    if (!context) return 0;
    QuorvaneCanvas.canvas = canvas;
    QuorvaneCanvas.context = context;
    return 1;
  },

  quorvane_canvas_begin__deps: ['$QuorvaneCanvas'],
  quorvane_canvas_begin: function(width, height, clear) {
    var canvas = QuorvaneCanvas.canvas;
    // Setting the size clears the canvas and its state, so only when it changes.
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    var context = QuorvaneCanvas.context;
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.globalAlpha = 1;
    // Not when the frame's first picture covers the canvas with opaque pixels.
    if (!clear) return;
    context.fillStyle = '#000';
    context.fillRect(0, 0, width, height);
  },

  quorvane_canvas_upload__deps: ['$QuorvaneCanvas'],
  quorvane_canvas_upload: function(rgba, width, height, opaque) {
    var image = document.createElement('canvas');
    image.width = width;
    image.height = height;
    // An opaque canvas is drawn as a plain copy, without blending.
    var context = image.getContext('2d', {alpha: !opaque});
    if (!context) return -1;
    // A copy: the wasm heap may move when it grows.
    var pixels = new Uint8ClampedArray(HEAPU8.buffer.slice(rgba, rgba + width * height * 4));
    context.putImageData(new ImageData(pixels, width, height), 0, 0);
    var images = QuorvaneCanvas.images;
    var id = QuorvaneCanvas.free.length ? QuorvaneCanvas.free.pop() : images.length;
    images[id] = image;
    return id;
  },

  quorvane_canvas_release__deps: ['$QuorvaneCanvas'],
  quorvane_canvas_release: function(id) {
    var image = QuorvaneCanvas.images[id];
    if (!image) return;
    // Zero-sized, the image canvas gives its memory back at once rather than at collection.
    image.width = 0;
    image.height = 0;
    QuorvaneCanvas.images[id] = null;
    QuorvaneCanvas.free.push(id);
  },

  quorvane_canvas_draw__deps: ['$QuorvaneCanvas'],
  quorvane_canvas_draw: function(id, a, b, c, d, e, f, alpha) {
    var image = QuorvaneCanvas.images[id];
    if (!image) return;
    var context = QuorvaneCanvas.context;
    context.setTransform(a, b, c, d, e, f);
    context.globalAlpha = alpha;
    context.drawImage(image, 0, 0);
  },
});
