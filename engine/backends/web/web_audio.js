// The page side of WebAudio: one AudioContext, a gain for the music and one for the effects,
// and the decoded sounds by path (files of the in-memory file system).
mergeInto(LibraryManager.library, {
  $QuorvaneAudio__deps: ['$FS'],
  $QuorvaneAudio: {
    context: null,
    musicGain: null,
    effectsGain: null,
    // path -> Promise of the AudioBuffer, or of null when the file cannot be read or decoded
    sounds: {},
    // The page has been touched, clicked or typed on: the context may run from now on.
    touched: false,
    hidden: false,
    music: {
      path: null, loop: false, playing: false,
      offset: 0,       // seconds into the track where it (re)starts, or where it was paused
      startedAt: 0,    // context time at which offset 0 of the current source would have played
      duration: 0,
      source: null,
      generation: 0,   // bumped by every change, so that a late decode starts nothing stale
    },

    init: function() {
      var AudioContextType = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextType) return false;
      var context;
      try {
        context = new AudioContextType();
      } catch (e) {
        return false;
      }
      this.context = context;
      this.musicGain = context.createGain();
      this.musicGain.connect(context.destination);
      this.effectsGain = context.createGain();
      this.effectsGain.connect(context.destination);
      // Capturing listeners on the window run before the game sees the input, and these are the
      // events that let a page start its sound.
      var self = this;
      var unlock = function() { self.touched = true; self.wake(); };
      // For the page and its tests: what is sounding now.
      Module['quorvaneAudio'] = function() { return self.describe(); };
      ['touchend', 'mousedown', 'pointerup', 'keydown'].forEach(function(type) {
        window.addEventListener(type, unlock, {capture: true, passive: true});
      });
      return true;
    },

    wake: function() {
      var context = this.context;
      if (this.hidden || !this.touched || context.state === 'running' || context.state === 'closed') return;
      context.resume().catch(function() {});
    },

    setHidden: function(hidden) {
      if (!this.context) return;
      this.hidden = hidden;
      if (hidden) {
        if (this.context.state === 'running') this.context.suspend().catch(function() {});
      } else {
        this.wake();
      }
    },

    load: function(path) {
      var sounds = this.sounds;
      if (sounds[path]) return sounds[path];
      var context = this.context;
      sounds[path] = new Promise(function(resolve) {
        var bytes;
        try {
          bytes = FS.readFile(path);
        } catch (e) {
          err('audio: cannot read "' + path + '"');
          resolve(null);
          return;
        }
        // decodeAudioData takes its buffer over; give it one of its own.
        var data = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
        var settled = false;
        var done = function(buffer) {
          if (settled) return;
          settled = true;
          resolve(buffer);
        };
        var fail = function(e) {
          if (settled) return;
          err('audio: cannot decode "' + path + '"' + (e && e.message ? ': ' + e.message : ''));
          done(null);
        };
        // The callback form works in every browser; newer ones also return a promise that
        // rejects on the same failure.
        var result = context.decodeAudioData(data, done, fail);
        if (result && result.catch) result.catch(fail);
      });
      return sounds[path];
    },

    startMusic: function() {
      var music = this.music;
      var generation = ++music.generation;
      var self = this;
      this.load(music.path).then(function(buffer) {
        if (!buffer || generation !== music.generation || !music.playing) return;
        var context = self.context;
        var offset = music.offset;
        if (offset >= buffer.duration) offset = music.loop ? offset % buffer.duration : buffer.duration;
        var source = context.createBufferSource();
        source.buffer = buffer;
        source.loop = music.loop;
        source.connect(self.musicGain);
        source.start(0, offset);
        music.source = source;
        music.duration = buffer.duration;
        music.startedAt = context.currentTime - offset;
      });
    },

    stopSource: function() {
      var music = this.music;
      ++music.generation;
      if (!music.source) return;
      try {
        music.source.stop();
      } catch (e) {
        // never started, or ended already
      }
      music.source.disconnect();
      music.source = null;
    },

    // Seconds into the track now. Context time stands still while the context is suspended, so
    // the track does not move on before the first touch or while the page is hidden.
    position: function() {
      var music = this.music;
      if (!music.source) return music.offset;
      var t = this.context.currentTime - music.startedAt;
      if (music.duration > 0) t = music.loop ? t % music.duration : Math.min(t, music.duration);
      return t;
    },

    describe: function() {
      var music = this.music;
      return {
        context: this.context.state,
        touched: this.touched,
        hidden: this.hidden,
        music: {path: music.path, loop: music.loop, playing: music.playing, position: this.position()},
      };
    },

    playEffect: function(path, loop, pitch, pan, gain) {
      var context = this.context;
      // Before the first touch the effect could not be heard; it is not kept for later.
      if (this.hidden || (context.state !== 'running' && !this.touched)) return;
      var self = this;
      this.load(path).then(function(buffer) {
        if (!buffer) return;
        var source = context.createBufferSource();
        source.buffer = buffer;
        source.loop = loop;
        if (pitch > 0) source.playbackRate.value = pitch;
        var node = source;
        if (gain !== 1) {
          var g = context.createGain();
          g.gain.value = gain;
          node.connect(g);
          node = g;
        }
        if (pan !== 0 && context.createStereoPanner) {
          var p = context.createStereoPanner();
          p.pan.value = pan;
          node.connect(p);
          node = p;
        }
        node.connect(self.effectsGain);
        source.start(0);
      });
    },
  },

  quorvane_audio_init__deps: ['$QuorvaneAudio'],
  quorvane_audio_init: function() {
    return QuorvaneAudio.init() ? 1 : 0;
  },

  quorvane_audio_preload_directory__deps: ['$QuorvaneAudio', '$FS'],
  quorvane_audio_preload_directory: function(directory) {
    if (!QuorvaneAudio.context) return;
    var dir = UTF8ToString(directory);
    var names;
    try {
      names = FS.readdir(dir);
    } catch (e) {
      return;
    }
    names.forEach(function(name) {
      if (/\.(mp3|ogg|wav|m4a)$/i.test(name)) QuorvaneAudio.load(dir + '/' + name);
    });
  },

  quorvane_audio_set_hidden__deps: ['$QuorvaneAudio'],
  quorvane_audio_set_hidden: function(hidden) {
    QuorvaneAudio.setHidden(!!hidden);
  },

  quorvane_audio_play_music__deps: ['$QuorvaneAudio'],
  quorvane_audio_play_music: function(path, loop) {
    var a = QuorvaneAudio;
    if (!a.context) return;
    a.stopSource();
    a.music.path = UTF8ToString(path);
    a.music.loop = !!loop;
    a.music.offset = 0;
    a.music.playing = true;
    a.startMusic();
  },

  quorvane_audio_pause_music__deps: ['$QuorvaneAudio'],
  quorvane_audio_pause_music: function() {
    var a = QuorvaneAudio;
    if (!a.context || !a.music.playing) return;
    a.music.offset = a.position();
    a.stopSource();
    a.music.playing = false;
  },

  quorvane_audio_resume_music__deps: ['$QuorvaneAudio'],
  quorvane_audio_resume_music: function() {
    var a = QuorvaneAudio;
    if (!a.context || a.music.playing || !a.music.path) return;
    a.music.playing = true;
    a.startMusic();
  },

  quorvane_audio_stop_music__deps: ['$QuorvaneAudio'],
  quorvane_audio_stop_music: function() {
    var a = QuorvaneAudio;
    if (!a.context) return;
    a.stopSource();
    a.music.path = null;
    a.music.playing = false;
    a.music.offset = 0;
  },

  quorvane_audio_music_volume__deps: ['$QuorvaneAudio'],
  quorvane_audio_music_volume: function(volume) {
    if (QuorvaneAudio.context) QuorvaneAudio.musicGain.gain.value = volume;
  },

  quorvane_audio_effects_volume__deps: ['$QuorvaneAudio'],
  quorvane_audio_effects_volume: function(volume) {
    if (QuorvaneAudio.context) QuorvaneAudio.effectsGain.gain.value = volume;
  },

  quorvane_audio_play_effect__deps: ['$QuorvaneAudio'],
  quorvane_audio_play_effect: function(path, loop, pitch, pan, gain) {
    if (QuorvaneAudio.context) QuorvaneAudio.playEffect(UTF8ToString(path), !!loop, pitch, pan, gain);
  },
});
