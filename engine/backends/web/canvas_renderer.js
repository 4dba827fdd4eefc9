// The page side of CanvasRenderer: one 2D context on the game's canvas and a table of pictures,
// each an ImageBitmap the browser decoded from a file of the pack, or an image canvas of a picture
// made in memory (drawImage from either is fast and synchronous).
mergeInto(LibraryManager.library, {
  $QuorvaneCanvas: {
    canvas: null,
    context: null,
    // id -> {image, ready, released}; image is null while the browser decodes it
    images: [],
    free: [],
    add: function(entry) {
      var images = QuorvaneCanvas.images;
      var id = QuorvaneCanvas.free.length ? QuorvaneCanvas.free.pop() : images.length;
      images[id] = entry;
      return id;
    },
    // The engine's placeholder: magenta and black squares of 8 pixels.
    placeholder: function(width, height) {
      var image = document.createElement('canvas');
      image.width = width;
      image.height = height;
      var context = image.getContext('2d', {alpha: false});
      context.fillStyle = '#000';
      context.fillRect(0, 0, width, height);
      context.fillStyle = '#f0f';
      for (var y = 0; y < height; y += 8)
        for (var x = (y / 8) % 2 ? 8 : 0; x < width; x += 16) context.fillRect(x, y, 8, 8);
      return image;
    },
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

  // A frame drawn in part: only the pixels inside the rectangle change, the rest of the canvas
  // keeps the last frame. Ended by quorvane_canvas_end_part.
  quorvane_canvas_begin_part__deps: ['$QuorvaneCanvas'],
  quorvane_canvas_begin_part: function(width, height, x, y, w, h, clear) {
    var context = QuorvaneCanvas.context;
    context.save();
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.globalAlpha = 1;
    context.beginPath();
    context.rect(x, y, w, h);
    context.clip();
    if (!clear) return;
    context.fillStyle = '#000';
    context.fillRect(x, y, w, h);
  },

  quorvane_canvas_end_part__deps: ['$QuorvaneCanvas'],
  quorvane_canvas_end_part: function() {
    QuorvaneCanvas.context.restore();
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
    return QuorvaneCanvas.add({image: image, ready: true, released: false});
  },

  // Starts the browser decoding a picture file of the file system (off the main thread where it
  // can); the entry is ready once it is decoded, or has failed and shows the placeholder.
  quorvane_canvas_decode__deps: ['$QuorvaneCanvas', '$FS'],
  quorvane_canvas_decode: function(pathPointer, width, height) {
    var path = UTF8ToString(pathPointer);
    var entry = {image: null, ready: false, released: false};
    var id = QuorvaneCanvas.add(entry);
    var done = function(image) {
      if (entry.released) {
        if (image.close) image.close();
        return;
      }
      entry.image = image;
      entry.ready = true;
    };
    var failed = function(error) {
      console.warn('texture: cannot decode "' + path.replace(/.*\//, '') + '" (' + (error && error.message || error) +
                   '); showing a placeholder');
      done(QuorvaneCanvas.placeholder(width, height));
    };
    try {
      var blob = new Blob([FS.readFile(path)]);
      if (typeof createImageBitmap === 'function') {
        // Its own pixels, no colour conversion: what the game's decoder gave.
        createImageBitmap(blob, {premultiplyAlpha: 'default', colorSpaceConversion: 'none'}).then(done, failed);
      } else {
        var image = new Image();
        var url = URL.createObjectURL(blob);
        image.src = url;
        image.decode().then(function() { URL.revokeObjectURL(url); done(image); }, failed);
      }
    } catch (error) {
      failed(error);
    }
    return id;
  },

  // Whether every pixel of the picture file is opaque, from the pack's list.
  quorvane_canvas_opaque: function(pathPointer) {
    return Module.pictureOpaque && Module.pictureOpaque(UTF8ToString(pathPointer)) ? 1 : 0;
  },

  quorvane_canvas_decoded__deps: ['$QuorvaneCanvas'],
  quorvane_canvas_decoded: function(id) {
    var entry = QuorvaneCanvas.images[id];
    return entry && entry.ready ? 1 : 0;
  },

  quorvane_canvas_release__deps: ['$QuorvaneCanvas'],
  quorvane_canvas_release: function(id) {
    var entry = QuorvaneCanvas.images[id];
    if (!entry) return;
    entry.released = true;
    var image = entry.image;
    if (image && image.close) {
      image.close();
    } else if (image && image.getContext) {
      // Zero-sized, an image canvas gives its memory back at once rather than at collection.
      image.width = 0;
      image.height = 0;
    }
    QuorvaneCanvas.images[id] = null;
    QuorvaneCanvas.free.push(id);
  },

  quorvane_canvas_draw__deps: ['$QuorvaneCanvas'],
  quorvane_canvas_draw: function(id, a, b, c, d, e, f, alpha) {
    var entry = QuorvaneCanvas.images[id];
    if (!entry || !entry.image) return;
    var context = QuorvaneCanvas.context;
    context.setTransform(a, b, c, d, e, f);
    context.globalAlpha = alpha;
    context.drawImage(entry.image, 0, 0);
  },
});
