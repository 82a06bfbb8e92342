// The leaderboard: the top 100 of the game's Online board with flags, refreshed every ten
// seconds. The board is the page's `board` query value, else the game's own.
(function () {
  "use strict";
  const board = new URLSearchParams(location.search).get("board") || "doodle_atlas_online";
  const body = document.querySelector("#leaderboard tbody");
  const status = document.getElementById("leaderboard-status");

  function cell(className, content) {
    const td = document.createElement("td");
    td.className = className;
    if (typeof content === "string") td.textContent = content;
    else if (content) td.appendChild(content);
    return td;
  }

  function flagOf(country) {
    if (!/^[A-Z]{2}$/.test(country || "")) return null;
    const image = document.createElement("img");
    image.src = "/web/flags/" + country + ".svg";
    image.alt = country;
    return image;
  }

  function show(entries) {
    body.replaceChildren(...entries.map((entry) => {
      const row = document.createElement("tr");
      row.append(cell("rank", String(entry.rank)), cell("flag", flagOf(entry.country)),
                 cell("name", String(entry.name || "")), cell("score", String(entry.score)));
      return row;
    }));
  }

  async function refresh() {
    try {
      const answer = await fetch("/leaderboard/" + encodeURIComponent(board) + "?top=100");
      if (!answer.ok) throw new Error("the leaderboard answered " + answer.status);
      const result = await answer.json();
      show(Array.isArray(result.entries) ? result.entries : []);
      status.textContent = result.entries && result.entries.length ? "" : "No scores yet: play an Online game!";
    } catch (error) {
      status.textContent = error.message;
    }
  }

  refresh();
  setInterval(refresh, 10000);
})();
