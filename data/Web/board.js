// The drawing board: strokes as the game's board records them (x, y and time lists, in the
// canvas's own pixels), posted to the recognizer after every stroke; the guesses are listed.
(function () {
  "use strict";
  const canvas = document.getElementById("board");
  const guesses = document.getElementById("guesses");
  const status = document.getElementById("board-status");
  const context = canvas.getContext("2d");
  const strokes = [];
  let current = null;
  let startTime = 0;
  let pending = 0;

  context.lineWidth = 8;
  context.lineCap = "round";
  context.lineJoin = "round";
  context.strokeStyle = "#3B2F4A";

  function pointOf(event) {
    const box = canvas.getBoundingClientRect();
    return {
      x: Math.round((event.clientX - box.left) * canvas.width / box.width),
      y: Math.round((event.clientY - box.top) * canvas.height / box.height),
    };
  }

  function addPoint(event) {
    const p = pointOf(event);
    const xs = current[0], ys = current[1];
    if (xs.length > 0 && xs[xs.length - 1] === p.x && ys[ys.length - 1] === p.y) return;
    if (xs.length > 0) {
      context.beginPath();
      context.moveTo(xs[xs.length - 1], ys[ys.length - 1]);
      context.lineTo(p.x, p.y);
      context.stroke();
    }
    xs.push(p.x);
    ys.push(p.y);
    current[2].push(Math.round(performance.now() - startTime));
  }

  canvas.addEventListener("pointerdown", (event) => {
    event.preventDefault();
    canvas.setPointerCapture(event.pointerId);
    if (strokes.length === 0) startTime = performance.now();
    current = [[], [], []];
    addPoint(event);
  });
  canvas.addEventListener("pointermove", (event) => {
    if (current) addPoint(event);
  });
  function endStroke(event) {
    if (!current) return;
    addPoint(event);
    strokes.push(current);
    current = null;
    recognise();
  }
  canvas.addEventListener("pointerup", endStroke);
  canvas.addEventListener("pointercancel", endStroke);

  function showGuesses(list) {
    guesses.replaceChildren(...list.map((name) => {
      const item = document.createElement("li");
      item.textContent = name;
      return item;
    }));
  }

  async function recognise() {
    const request = ++pending;
    const body = {
      input_type: 0,
      requests: [{
        language: "quickdraw",
        writing_guide: { width: canvas.width, height: canvas.height },
        ink: strokes,
      }],
    };
    try {
      const answer = await fetch("/request?ime=handwriting&app=quickdraw&dbg=1&cs=1&oe=UTF-8", {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify(body),
      });
      if (request !== pending) return;  // a later stroke has asked again
      if (!answer.ok) throw new Error("the recognizer answered " + answer.status);
      const result = await answer.json();
      const list = Array.isArray(result) && result[1] && result[1][0] && result[1][0][1];
      if (!Array.isArray(list)) throw new Error("the recognizer's answer has no guesses");
      status.textContent = "";
      showGuesses(list.slice(0, 5).filter((g) => typeof g === "string"));
    } catch (error) {
      if (request === pending) status.textContent = error.message;
    }
  }

  document.getElementById("clear").addEventListener("click", () => {
    strokes.length = 0;
    current = null;
    ++pending;
    context.clearRect(0, 0, canvas.width, canvas.height);
    showGuesses([]);
    status.textContent = "";
  });
})();
